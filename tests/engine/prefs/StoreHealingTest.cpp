// The store's file heals: rolling backups are kept, a damaged file is salvaged and completed from the newest
// good backup (or restored from it), a file that lost its latest commits says so, and a store that cannot
// save says why and keeps everything in memory until it can.

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>

using Engine::DateTime;
using Engine::LogCapture;
using Engine::PreferenceStore;
using Engine::StoreBackups;
using Engine::StoreRecovery;
using Engine::Testing::RawDatabase;
using Engine::Testing::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr int Filler = 200;

std::string FillerKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "key%03d", i);
    return key;
}

// Enough rows for several pages, so a damaged page takes only some of them.
std::string FillerValue(int i, int round) {
    return "round " + std::to_string(round) + " " + std::string(80, static_cast<char>('a' + i % 26));
}

class StoreHealingTest : public ::testing::Test {
public:
    StoreHealingTest() {
        DateTime::SetNowProvider([this] { return now; });
    }
    ~StoreHealingTest() override { DateTime::SetNowProvider(nullptr); }

    // Round 1 saved at 10:00 and backed up, the store closed; round 2 saved at `second` by the store this
    // returns, still open (backed up too when an hour has passed).
    std::unique_ptr<PreferenceStore> SaveTwoRounds(DateTime second) {
        std::unique_ptr<PreferenceStore> store;
        for (int round = 1; round <= 2; ++round) {
            now = round == 1 ? DateTime(2024, 5, 17, 10, 0, 0) : second;
            store.reset();
            store = PreferenceStore::Open(dir.Path());
            store->SetInt("a-progress", round);
            for (int i = 0; i < Filler; ++i) {
                store->SetString(FillerKey(i), FillerValue(i, round));
            }
            EXPECT_TRUE(store->Flush());
            store->WaitForBackground();
        }
        return store;
    }

    fs::path File() const { return dir / "prefs.db"; }

    // The offset of the page that holds `text`, or -1.
    long PageHolding(const std::string& text) const {
        const std::string bytes = TempDir::ReadAll(File());
        const size_t at = bytes.find(text);
        return at == std::string::npos ? -1 : static_cast<long>(at / 4096 * 4096);
    }

    void Overwrite(long offset, const std::string& bytes) {
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    int KeptAside() const {
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            kept += entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 ? 1 : 0;
        }
        return kept;
    }

    TempDir dir;
    DateTime now{2024, 5, 17, 10, 0, 0};
};

}  // namespace

// Each damage ends with the progress that could be salvaged or restored, and says what happened and from
// when the progress is.
TEST_F(StoreHealingTest, DamagedFilesHealFromWhatReadsAndTheNewestBackup) {
    using Outcome = StoreRecovery::Outcome;
    const DateTime backedUp(2024, 5, 17, 10, 0, 0);
    struct Case {
        const char* name;
        // Runs on the closed store (the open one in `killed` cases, as a killed process leaves it).
        std::function<void(StoreHealingTest&)> damage;
        bool killed;
        DateTime second;  // when round 2 was saved
        Outcome outcome;
        int progress;  // the round "a-progress" holds afterwards
        DateTime from;
        bool keptAside;
    };
    const DateTime soon(2024, 5, 17, 10, 30, 0);
    const DateTime hourLater(2024, 5, 17, 11, 0, 0);
    const Case cases[] = {
        {"a page in the middle overwritten",
         [](StoreHealingTest& t) { t.Overwrite(t.PageHolding(FillerKey(100)), std::string(4096, 'x')); },
         false, soon, Outcome::Salvaged, 2, backedUp, true},
        {"truncated",
         [](StoreHealingTest& t) {
             fs::resize_file(t.File(), static_cast<uintmax_t>(t.PageHolding(FillerKey(150))));
         },
         false, soon, Outcome::Salvaged, 2, backedUp, true},
        {"a random header",
         [](StoreHealingTest& t) {
             std::mt19937 random(7);
             std::string noise(100, '\0');
             for (char& c : noise) {
                 c = static_cast<char>(random());
             }
             t.Overwrite(0, noise);
         },
         false, soon, Outcome::Restored, 1, backedUp, true},
        {"0 bytes", [](StoreHealingTest& t) { fs::resize_file(t.File(), 0); }, false, soon, Outcome::Restored,
         1, backedUp, true},
        {"0 bytes and no backup",
         [](StoreHealingTest& t) {
             fs::resize_file(t.File(), 0);
             fs::remove_all(t.dir / "backups");
         },
         false, soon, Outcome::Lost, 0, DateTime::MinValue, true},
        {"a foreign table layout",
         [](StoreHealingTest& t) {
             fs::remove(t.File());
             RawDatabase raw(t.File());
             raw.Exec("CREATE TABLE prefs (name TEXT, other INTEGER); INSERT INTO prefs VALUES ('x', 1)");
         },
         false, soon, Outcome::Restored, 1, backedUp, true},
        // The file keeps round 1; its marker says round 2 was committed.
        {"the write-ahead log removed", [](StoreHealingTest& t) { fs::remove(t.dir / "prefs.db-wal"); }, true,
         soon, Outcome::LatestLost, 1, backedUp, false},
        {"the write-ahead log removed, a newer backup",
         [](StoreHealingTest& t) { fs::remove(t.dir / "prefs.db-wal"); }, true, hourLater,
         Outcome::LatestLost, 2, hourLater, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        {
            auto store = SaveTwoRounds(c.second);
            if (c.killed) {
                // The folder as a killed process leaves it: copied while the store is still open.
                TempDir killed;
                fs::copy(dir.Path(), killed.Path(), fs::copy_options::recursive);
                store.reset();
                fs::remove_all(dir.Path());
                fs::copy(killed.Path(), dir.Path(), fs::copy_options::recursive);
            }
        }
        c.damage(*this);
        now = DateTime(2024, 5, 17, 12, 0, 0);
        LogCapture log;
        auto store = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_TRUE(store->Recovery().has_value());
        EXPECT_EQ(store->Recovery()->outcome, c.outcome)
            << store->Recovery()->reason << ", " << store->Recovery()->salvagedRows << " rows read back";
        EXPECT_EQ(store->Recovery()->restoredFrom, c.from);
        EXPECT_EQ(store->GetInt("a-progress").value_or(0), c.progress);
        if (c.progress > 0) {
            // Nothing of what the backup held is missing, whichever side it came from.
            for (int i = 0; i < Filler; ++i) {
                const std::optional<std::string> value = store->GetString(FillerKey(i));
                ASSERT_TRUE(value == FillerValue(i, 1) || value == FillerValue(i, 2)) << FillerKey(i);
            }
        }
        EXPECT_GE(log.CountLevel(Engine::LogLevel::Error), 1u);
        EXPECT_EQ(KeptAside(), c.keptAside ? 1 : 0);
        // The healed store saves and opens cleanly again.
        store->SetInt("after", 1);
        EXPECT_TRUE(store->Flush());
        store.reset();
        auto reopened = PreferenceStore::Open(dir.Path());
        EXPECT_FALSE(reopened->Recovery().has_value());
        EXPECT_EQ(reopened->GetInt("after"), 1);
        EXPECT_EQ(reopened->GetInt("a-progress").value_or(0), c.progress);
    }
}

// One backup per hour of play and one per day, the newest three of each, none while nothing changes; every
// one checks and holds the store as it was when it was made.
TEST_F(StoreHealingTest, BackupsRollHourlyAndDaily) {
    auto store = PreferenceStore::Open(dir.Path());
    const DateTime start(2024, 5, 17, 0, 0, 0);
    // Four days: a saving round every 20 minutes, with a change in each from 8:00 to 20:00.
    int round = 0;
    for (int minutes = 0; minutes < 4 * 24 * 60; minutes += 20) {
        now = start.AddMinutes(minutes);
        if (now.Hour() >= 8 && now.Hour() < 20) {
            store->SetInt("round", ++round);
        }
        EXPECT_TRUE(store->Flush());
        store->WaitForBackground();
    }
    std::map<StoreBackups::Kind, std::vector<StoreBackups::Entry>> byKind;
    for (const StoreBackups::Entry& entry : store->Backups()) {
        byKind[entry.kind].push_back(entry);
    }
    ASSERT_EQ(byKind[StoreBackups::Kind::Hourly].size(), 3u);
    ASSERT_EQ(byKind[StoreBackups::Kind::Daily].size(), 3u);
    // The last hours of the fourth day (the 20:00 one holds the changes after 19:00), then each of the last
    // three days at its first change.
    const DateTime lastDay(2024, 5, 20, 0, 0, 0);
    EXPECT_EQ(byKind[StoreBackups::Kind::Hourly][0].saved, lastDay.AddHours(20));
    EXPECT_EQ(byKind[StoreBackups::Kind::Hourly][1].saved, lastDay.AddHours(19));
    EXPECT_EQ(byKind[StoreBackups::Kind::Hourly][2].saved, lastDay.AddHours(18));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(byKind[StoreBackups::Kind::Daily][static_cast<size_t>(i)].saved,
                  lastDay.AddDays(-i).AddHours(8));
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir / "backups")) {
        ++files;
        RawDatabase raw(entry.path());
        EXPECT_EQ(raw.Text("PRAGMA quick_check"), "ok") << entry.path();
        EXPECT_FALSE(raw.Text("SELECT value FROM prefs WHERE key = 'round'").empty()) << entry.path();
    }
    EXPECT_EQ(files, 6);
    // The newest hourly one holds the last round.
    RawDatabase newest(byKind[StoreBackups::Kind::Hourly][0].file);
    EXPECT_EQ(newest.Text("SELECT value FROM prefs WHERE key = 'round'"), std::to_string(round));
}

// The worker folds the write-ahead log into the file as it grows (the main thread's commits never do): the
// log stays small and the file alone holds recent rounds.
TEST_F(StoreHealingTest, CheckpointsRunOnTheWorker) {
    auto store = PreferenceStore::Open(dir.Path());
    const std::string pad(1500, 'p');
    for (int round = 1; round <= 600; ++round) {
        for (int slot = 0; slot < 4; ++slot) {
            store->SetString("record" + std::to_string(slot), std::to_string(round) + pad);
        }
        ASSERT_TRUE(store->Flush());
        // The game's rounds are seconds apart: time enough for a checkpoint between two of them.
        store->WaitForBackground();
    }
    EXPECT_LT(fs::file_size(dir / "prefs.db-wal"), 2u * 1024 * 1024);
    // The file without its log: what a checkpoint put there.
    TempDir alone;
    fs::copy_file(File(), alone / "prefs.db");
    RawDatabase raw(alone / "prefs.db");
    const std::string stored = raw.Text("SELECT value FROM prefs WHERE key = 'record0'");
    ASSERT_GT(stored.size(), pad.size());
    EXPECT_GT(std::stoi(stored.substr(0, stored.size() - pad.size())), 300);
}

// A data folder that cannot be used: nothing is saved and the store says why; once the folder can be made,
// the next flush writes everything set meanwhile.
TEST_F(StoreHealingTest, AnUnusableFolderIsReportedAndSavedToOnceItWorks) {
    TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
    LogCapture log;
    auto store = PreferenceStore::Open(dir / "blocked" / "data");
    store->SetString("WalletData", "coins");
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->IsSaved());
    EXPECT_NE(store->SaveError().find("unable to open"), std::string::npos) << store->SaveError();
    store->SetInt("later", 2);
    EXPECT_FALSE(store->Flush());
    fs::remove(dir / "blocked");
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->IsSaved());
    EXPECT_TRUE(store->SaveError().empty());
    store.reset();
    auto reopened = PreferenceStore::Open(dir / "blocked" / "data");
    EXPECT_EQ(reopened->GetString("WalletData"), "coins");
    EXPECT_EQ(reopened->GetInt("later"), 2);
}

// A full disk (here: a file size limit, which holds for every user) fails the commit: the store says so,
// keeps every change in memory, and saves it all once there is room again.
TEST_F(StoreHealingTest, AFullDiskKeepsChangesInMemoryUntilThereIsRoom) {
    {
        auto store = PreferenceStore::Open(dir.Path());
        store->SetString("small", "kept");
        ASSERT_TRUE(store->Flush());
        store->WaitForBackground();
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        auto store = PreferenceStore::Open(dir.Path());
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{64 * 1024, limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        const std::string big(512 * 1024, 'b');
        store->SetString("big", big);
        bool ok = !store->Flush() && !store->IsSaved() && !store->SaveError().empty() &&
                  store->GetString("big") == big && store->GetString("small") == "kept";
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ok = ok && store->Flush() && store->IsSaved();
        store.reset();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(store->GetString("big").value_or("").size(), 512u * 1024);
    EXPECT_EQ(store->GetString("small"), "kept");
}

// A large file opens without being read through (it is checked on the worker); damage found there is healed
// at the next flush, and what was changed meanwhile is kept.
TEST_F(StoreHealingTest, ALargeFileIsCheckedOnTheWorker) {
    constexpr int Keys = 3000;
    {
        auto store = PreferenceStore::Open(dir.Path());
        for (int i = 0; i < Keys; ++i) {
            store->SetString("key" + std::to_string(100000 + i),
                             std::string(500, static_cast<char>('a' + i % 26)));
        }
        ASSERT_TRUE(store->Flush());
        store->WaitForBackground();
    }
    fs::remove_all(dir / "backups");
    ASSERT_GT(fs::file_size(File()), 1024u * 1024);
    Overwrite(PageHolding("key101500"), std::string(4096, 'x'));
    LogCapture log;
    auto store = PreferenceStore::Open(dir.Path());
    EXPECT_FALSE(store->Recovery().has_value());
    store->SetInt("changed meanwhile", 1);
    store->WaitForBackground();
    EXPECT_TRUE(store->Flush());
    ASSERT_TRUE(store->Recovery().has_value());
    EXPECT_EQ(store->Recovery()->outcome, StoreRecovery::Outcome::Salvaged);
    EXPECT_GT(store->Recovery()->salvagedRows, Keys - 20u);
    EXPECT_EQ(store->GetString("key100000"), std::string(500, 'a'));
    EXPECT_EQ(store->GetString("key102999"), std::string(500, static_cast<char>('a' + 2999 % 26)));
    store.reset();
    auto reopened = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(reopened->GetInt("changed meanwhile"), 1);
    EXPECT_EQ(reopened->GetString("key100000"), std::string(500, 'a'));
}
