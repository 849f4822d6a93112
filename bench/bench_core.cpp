// The game core's costs beside a peer measured in the same run:
// - one saving round of DataStorage with every record dirty (serialize each record to JSON, store it, one
//   commit; all eight records, sized like a player's after a while) beside the least SQLite can do for the
//   same texts (they change every round, as the game's do): one transaction of prepared upserts on a file
//   with the store's settings; and the serializing half alone;
// - the peak resident memory of the headless boot (`brisko --headless --fixed-step --seconds 2`) beside an
//   empty process (this program started again, doing nothing), both as the processes report their VmHWM,
//   in interleaved rounds (Interleaved.h; the figures are medians).

#include "ChildProcess.h"
#include "Interleaved.h"
#include "RatioReporter.h"

#include "app/SessionSummary.h"
#include "content/GameStore.h"
#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/SessionData.h"
#include "core/StatisticData.h"
#include "core/WalletData.h"
#include "economy/BoostsData.h"
#include "economy/CreaturesData.h"
#include "economy/DropLootData.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace Brisko::Game::Logic;
using BenchSupport::ScratchDir;
using Storage::DataStorage;

namespace {

constexpr const char* EmptyProcessFlag = "--empty-process";

// Every persisted record of the game (all eight), each changed so that it is dirty, and sized like a player's
// a while into the game: three boosts held, six investments, furnishings of every kind raised.
void ChangeEveryRecord(int round) {
    DataStorage::Get<Core::SessionData>()->SetSessionDateTime(
        Engine::DateTime(2026, 12, 23, 8, round % 60, 0));
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(1000 + round) /
                                                                  Engine::Decimal(4));
    auto statistics = DataStorage::Get<Statistics::StatisticData>();
    statistics->SetTotalTaps(static_cast<uint64_t>(round) * 3);
    statistics->SetTotalPlayTime(Engine::TimeSpan::FromSeconds(round));
    DataStorage::Get<DropLoot::DropLootData>()->SetGemsReceivedCount(round % 7 + 1);
    DataStorage::Get<Creatures::CreaturesData>()->SetPetSelected(round % 2 ? Creatures::Pet::DefaultRobot
                                                                           : Creatures::Pet::BrownRobot);

    auto boosts = DataStorage::Get<Boosts::BoostsData>();
    if (boosts->Boosts().empty()) {
        for (auto type :
             {Boosts::BoostType::TapX2, Boosts::BoostType::TapX30, Boosts::BoostType::InvestmentsX30}) {
            boosts->AddBoost(
                std::make_shared<Boosts::BoostInfo>(type, Boosts::BoostDurationType::TimeLimit, 0.5f));
        }
    }
    for (const auto& boost : boosts->Boosts()) {
        boost->SetEndDateTime(Engine::DateTime(2026, 12, 23, 9, round % 60, 0));
        boost->SetHasStarted(true);
    }
    // The boosts change their entries in place; their controller marks the record.
    boosts->SetDirty(true);

    auto& investments = DataStorage::Get<PassiveEarning::PassiveEarningData>()->Investments();
    if (investments.empty()) {
        for (int i = 0; i < 6; ++i) {
            auto item = std::make_shared<PassiveEarning::InvestmentItemData>();
            item->key = "investment" + std::to_string(i);
            item->levelsCount = 10;
            investments.push_back(item);
        }
    }
    for (const auto& item : investments) {
        item->currentLevel = round % 10;
    }

    auto progression = DataStorage::Get<Levels::ProgressionData>();
    const int32_t level = round % 1000 + 1;
    progression->SetRoomsLevelRaised(level);
    progression->SetRoomsLevelSelected(level);
    progression->SetWorkspacesLevelRaised(level);
    progression->SetBedsLevelRaised(level);
    progression->SetLampsLevelRaised(level);
    progression->SetShelfsLevelRaised(level);
    progression->SetPostersLevelRaised(level);
}

void BM_SavingRoundEveryRecordDirty(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    ScratchDir dir;
    Engine::Runtime runtime;
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir.Path())));
    int round = 0;
    for (auto _ : state) {
        ChangeEveryRecord(++round);
        DataStorage::SaveData();
    }
    state.counters["records"] = 8;
}

// The serializing half of that round alone: every record to its JSON text, nothing stored.
void BM_SerializeEveryRecord(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    ScratchDir dir;
    Engine::Runtime runtime;
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir.Path())));
    ChangeEveryRecord(1);
    const std::shared_ptr<Storage::Data> records[] = {DataStorage::Get<Core::SessionData>(),
                                                      DataStorage::Get<Currencies::WalletData>(),
                                                      DataStorage::Get<Statistics::StatisticData>(),
                                                      DataStorage::Get<DropLoot::DropLootData>(),
                                                      DataStorage::Get<Creatures::CreaturesData>(),
                                                      DataStorage::Get<Boosts::BoostsData>(),
                                                      DataStorage::Get<PassiveEarning::PassiveEarningData>(),
                                                      DataStorage::Get<Levels::ProgressionData>()};
    for (auto _ : state) {
        for (const auto& record : records) {
            benchmark::DoNotOptimize(Storage::AppPrefs::ToJsonText(*record));
        }
    }
}

// The texts one saving round writes, as the records serialize them.
std::vector<std::pair<std::string, std::string>> RecordTexts(int round) {
    ScratchDir dir;
    Engine::Runtime runtime;
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir.Path())));
    ChangeEveryRecord(round);
    return {
        {"SessionData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<Core::SessionData>())},
        {"WalletData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<Currencies::WalletData>())},
        {"StatisticData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<Statistics::StatisticData>())},
        {"DropLootData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<DropLoot::DropLootData>())},
        {"CreaturesData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<Creatures::CreaturesData>())},
        {"BoostsData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<Boosts::BoostsData>())},
        {"PassiveEarningData",
         Storage::AppPrefs::ToJsonText(*DataStorage::Get<PassiveEarning::PassiveEarningData>())},
        {"ProgressionData", Storage::AppPrefs::ToJsonText(*DataStorage::Get<Levels::ProgressionData>())},
    };
}

void BM_RawSqliteSameTexts(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    // Rounds differ as the game's do (a page rewritten with the same bytes is not the same work).
    std::vector<std::vector<std::pair<std::string, std::string>>> rounds;
    for (int round = 1; round <= 16; ++round) {
        rounds.push_back(RecordTexts(round));
    }
    ScratchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.Path() / "raw.db").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, 1, ?2)"
                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    size_t round = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : rounds[round++ % rounds.size()]) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.counters["records"] = static_cast<double>(rounds.front().size());
}

// The child's run as the iteration's time, and its peak resident memory; nullopt when it did not run.
std::optional<BenchSupport::Sample> MeasureChild(const std::vector<std::string>& argv) {
    const BenchSupport::ChildResult result = BenchSupport::RunChild(argv, {});
    if (!result.started || result.exitCode != 0 || result.peakRssKiB <= 0) {
        return std::nullopt;
    }
    return BenchSupport::Sample{{"seconds", result.seconds},
                                {"peak_rss_MiB", static_cast<double>(result.peakRssKiB) / 1024.0}};
}

// The boot and its peer in interleaved rounds; the warm-up round creates the store and the device key, so the
// boots measured are a returning player's.
void AddPeakMemory(BenchSupport::Interleaved& rounds) {
    static ScratchDir dir;
    rounds.Add("BM_HeadlessBootPeakMemory", [] {
        return MeasureChild({BRISKO_GAME_PROGRAM, "--headless", "--fixed-step", "--seconds", "2",
                             "--data-dir", dir.Path().string()});
    });
    rounds.Add("BM_EmptyProcessPeakMemory", [] {
        return MeasureChild({BenchSupport::SelfPath(), EmptyProcessFlag});
    });
}

BENCHMARK(BM_RawSqliteSameTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavingRoundEveryRecordDirty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeEveryRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The peer process of the memory benchmarks: started, linked like this program, doing nothing.
    if (argc == 2 && std::string(argv[1]) == EmptyProcessFlag) {
        std::printf("%s%ld KiB\n", BenchSupport::PeakMemoryPrefix,
                    Brisko::App::SessionSummary::PeakResidentKiB());
        return 0;
    }
    static BenchSupport::Interleaved rounds(5);
    AddPeakMemory(rounds);
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        r.TimeRatio("saving round, every record dirty", "BM_SavingRoundEveryRecordDirty",
                    "BM_RawSqliteSameTexts", "raw SQLite, same texts");
        r.TimeRatio("of which serializing the records", "BM_SerializeEveryRecord", "BM_RawSqliteSameTexts",
                    "raw SQLite, same texts");
        r.CounterRatio("headless boot peak memory", "peak_rss_MiB", "MiB", "BM_HeadlessBootPeakMemory",
                       "BM_EmptyProcessPeakMemory", "empty process");
        r.Goal("headless boot peak memory", r.Counter("BM_HeadlessBootPeakMemory", "peak_rss_MiB"),
               15e6 / (1024 * 1024), "MiB");
    });
}
