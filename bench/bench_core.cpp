// The game core's costs beside a peer measured in the same run:
// - one saving round of DataStorage with every record dirty (serialize each record to JSON, store it, one
//   commit; all eight records, sized like a player's after a while) beside the least SQLite can do for the
//   same texts (they change every round, as the game's do): one transaction of prepared upserts on a file
//   with the store's settings; and the serializing half alone;
// - the peak resident memory of the headless boot (`brisko --headless --fixed-step --seconds 2`) beside an
//   empty process (this program started again, doing nothing), both as the processes report their VmHWM.

#include "ChildProcess.h"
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

// Runs `argv` a few times; the benchmark's time is the child's run, its counter the peak resident memory.
void MeasureChild(benchmark::State& state, const std::vector<std::string>& argv) {
    // A returning player's boot: the first, untimed run creates the store and the device key.
    BenchSupport::RunChild(argv, {});
    long peak = 0;
    for (auto _ : state) {
        const BenchSupport::ChildResult result = BenchSupport::RunChild(argv, {});
        if (!result.started || result.exitCode != 0 || result.peakRssKiB <= 0) {
            state.SkipWithError(("the child did not run: " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(result.seconds);
        peak = std::max(peak, result.peakRssKiB);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_HeadlessBootPeakMemory(benchmark::State& state) {
    ScratchDir dir;
    MeasureChild(state, {BRISKO_GAME_PROGRAM, "--headless", "--fixed-step", "--seconds", "2", "--data-dir",
                         dir.Path().string()});
}

void BM_EmptyProcessPeakMemory(benchmark::State& state) {
    MeasureChild(state, {BenchSupport::SelfPath(), EmptyProcessFlag});
}

BENCHMARK(BM_RawSqliteSameTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavingRoundEveryRecordDirty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeEveryRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessBootPeakMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyProcessPeakMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The peer process of the memory benchmarks: started, linked like this program, doing nothing.
    if (argc == 2 && std::string(argv[1]) == EmptyProcessFlag) {
        std::printf("%s%ld KiB\n", BenchSupport::PeakMemoryPrefix,
                    Brisko::App::SessionSummary::PeakResidentKiB());
        return 0;
    }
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
