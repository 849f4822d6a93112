// What saving costs as the store grows, beside the least plain SQLite can do for the same work in the same
// run (tables of the store's layout, same settings):
// - a saving round with 3000 boosts held and one of them changed, beside one transaction that upserts one
//   boost-sized row (and, for scale, one that rewrites the whole list as one text);
// - opening a store of 100 000 keys and reading ten of them, beside opening the file and reading the same ten
//   rows by key;
// - the longest of many small saving rounds (a checkpoint that runs on the saving thread shows here), beside
//   the same rounds on plain SQLite with its automatic checkpoints.
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true for interleaved medians.

#include "ChildProcess.h"
#include "RatioReporter.h"

#include "core/DataStorage.h"
#include "economy/BoostInfo.h"
#include "economy/BoostsData.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace Brisko::Game::Logic;
using BenchSupport::ScratchDir;
using Storage::DataStorage;

namespace {

// Both the store benchmark and the raw one take their row index modulo this count, so the two
// sides change the same positions in a list of the same size.
constexpr int HeldBoosts = 3000;
// Should stay a multiple of 10, because OpenedKey divides it into ten even steps.
constexpr int OpenKeys = 100000;

// WITHOUT ROWID keeps each row in the primary-key tree itself, so a lookup by key is one search.
// The journal mode is stored in the database file, while synchronous and secure_delete hold only
// for the connection that sets them.
const char* const StoreSchema =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
// The type is fixed at 1, so a caller binds only the key and the value. On a key that already
// exists, `excluded` stands for the row that could not be inserted, and its values overwrite the
// old ones.
const char* const Upsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, 1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Owns one connection and one upsert statement that is prepared once and reused, so the timed
// rounds don't pay for parsing SQL.
class RawStore {
public:
    // Pass false for `createTable` only when the file already has the prefs table. The schema runs
    // before the prepare because SQLite resolves table names while preparing, and the upsert would
    // not compile without the table.
    explicit RawStore(const std::filesystem::path& file, bool createTable = true) {
        sqlite3_open(file.c_str(), &_db);
        if (createTable) {
            sqlite3_exec(_db, StoreSchema, nullptr, nullptr, nullptr);
        }
        sqlite3_prepare_v2(_db, Upsert, -1, &_upsert, nullptr);
    }
    ~RawStore() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(_upsert);
        sqlite3_close(_db);
    }
    // A copy would finalize and close the same two handles a second time.
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // SQLITE_STATIC makes SQLite read the caller's bytes in place, which works because the step
    // runs before this call returns. Outside an explicit BEGIN, a Put is a transaction of its own.
    void Put(const std::string& key, const std::string& value) {
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        sqlite3_step(_upsert);
        // A stepped statement must be reset before the next Put can bind new values to it.
        sqlite3_reset(_upsert);
    }
    void Exec(const char* sql) { sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }
    sqlite3* Db() const { return _db; }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

// Only the last two digits of the end time vary, so a row keeps its length from round to round.
// For i = 5, round 0 gives 20261223080005 and round 58 gives 20261223080003, since 63 % 60 = 3.
std::string BoostText(int i, int round) {
    return R"({"_boostType":1,"_durationType":0,"_durationHours":0.5,"_endDateTime":")" +
           std::to_string(20261223080000 + (i + round) % 60) + R"(","_hasStarted":true})";
}

void BM_SavingRound3000BoostsOneChanged(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    ScratchDir dir;
    Engine::Runtime runtime;
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Engine::PreferenceStore::Open(dir.Path())));
    auto boosts = DataStorage::Get<Boosts::BoostsData>();
    for (int i = 0; i < HeldBoosts; ++i) {
        auto info = std::make_shared<Boosts::BoostInfo>(Boosts::BoostType::TapX2,
                                                        Boosts::BoostDurationType::TimeLimit, 0.5f);
        info->SetEndDateTime(Engine::DateTime(2026, 12, 23, 8, i % 60, 0));
        info->SetHasStarted(true);
        boosts->AddBoost(std::move(info));
    }
    // Writes out the 3000 additions before timing starts, so their cost stays out of the measured
    // rounds.
    DataStorage::SaveData();
    const std::vector<std::shared_ptr<Boosts::BoostInfo>> held = boosts->Boosts();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // One boost changes (its end moves, as an extended boost's does) and its controller tells the record.
        const auto& changed = held[static_cast<size_t>(round * 7919 % HeldBoosts)];
        changed->SetEndDateTime(Engine::DateTime(2026, 12, 24, round % 24, round % 60, 0));
        boosts->BoostChanged(changed.get());
        DataStorage::SaveData();
    }
    state.counters["boosts"] = HeldBoosts;
}

void BM_RawSqliteOneBoostRow(benchmark::State& state) {
    ScratchDir dir;
    RawStore raw(dir.Path() / "raw.db");
    // One transaction around the whole fill, otherwise each of the 3000 rows would commit
    // separately.
    raw.Exec("BEGIN");
    for (int i = 0; i < HeldBoosts; ++i) {
        raw.Put("Boost" + std::to_string(i), BoostText(i, 0));
    }
    raw.Exec("COMMIT");
    int round = 0;
    for (auto _ : state) {
        ++round;
        // 7919 shares no factor with 3000, so the first 3000 rounds touch each row once, scattered
        // over the table: round 1 takes row 1919, round 2 row 838.
        const int i = round * 7919 % HeldBoosts;
        raw.Exec("BEGIN IMMEDIATE");
        raw.Put("Boost" + std::to_string(i), BoostText(i, round));
        raw.Exec("COMMIT");
    }
}

void BM_RawSqliteWholeBoostList(benchmark::State& state) {
    ScratchDir dir;
    RawStore raw(dir.Path() / "raw.db");
    // The four texts are built ahead so that the loop times the write and not the string building.
    // They differ in the end times: boost 0 ends in 00, 01, 02 and 03, so consecutive rounds never
    // write the same list.
    std::vector<std::string> lists;
    for (int round = 0; round < 4; ++round) {
        std::string list = R"({"_boosts":[)";
        for (int i = 0; i < HeldBoosts; ++i) {
            list += (i > 0 ? "," : "") + BoostText(i, round);
        }
        lists.push_back(list + "]}");
    }
    size_t round = 0;
    for (auto _ : state) {
        raw.Exec("BEGIN IMMEDIATE");
        raw.Put("BoostsData", lists[round++ % lists.size()]);
        raw.Exec("COMMIT");
    }
}

// A store file of `OpenKeys` record-sized keys, written once for both open benchmarks.
const std::filesystem::path& LargeStore() {
    static ScratchDir dir;
    // Holds the directory, not the database in it: the store opens a directory, and the raw
    // benchmark appends prefs.db itself.
    static const std::filesystem::path file = [] {
        {
            // The inner scope closes this connection before the store opens the same data. Closing
            // the last connection also folds the write-ahead log back into the database.
            RawStore raw(dir.Path() / "prefs.db");
            raw.Exec("BEGIN");
            for (int i = 0; i < OpenKeys; ++i) {
                raw.Put("key" + std::to_string(i), BoostText(i, 0));
            }
            raw.Exec("COMMIT");
        }
        // Once through the store, so whatever it adds on its first open is there already.
        Engine::PreferenceStore::Open(dir.Path());
        return dir.Path();
    }();
    return file;
}

// Spreads the ten reads evenly over the key numbers: 0 gives key0, 3 gives key30000 and 9 gives
// key90000, all of which LargeStore has written.
std::string OpenedKey(int i) {
    return "key" + std::to_string(i * (OpenKeys / 10));
}

void BM_StoreOpen100kKeys(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path& dir = LargeStore();
    for (auto _ : state) {
        // The store is released at the end of the iteration, so closing it is part of the measured
        // time, as it is for the raw side.
        auto store = Engine::PreferenceStore::Open(dir);
        for (int i = 0; i < 10; ++i) {
            benchmark::DoNotOptimize(store->GetString(OpenedKey(i)));
        }
    }
    state.counters["keys"] = OpenKeys;
}

void BM_RawSqliteOpen100kKeys(benchmark::State& state) {
    const std::filesystem::path file = LargeStore() / "prefs.db";
    for (auto _ : state) {
        // With false the schema is not run again, but the constructor still prepares the upsert,
        // which counts towards the time.
        RawStore raw(file, false);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw.Db(), "SELECT type, value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        for (int i = 0; i < 10; ++i) {
            // Needs a name: the binding points into this string, so it must outlive the step
            // below.
            const std::string key = OpenedKey(i);
            sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(select, 1));
            }
            sqlite3_reset(select);
        }
        // Must come before `raw` is destroyed at the end of the iteration, or its close would fail
        // on the open statement.
        sqlite3_finalize(select);
    }
}

// Many small rounds; the counters are the longest round and the mean, in microseconds.
template <class Round>
void LongestRound(benchmark::State& state, Round&& round) {
    double longest = 0;
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Each round is clocked separately, because the library's own time is an average over the
        // iterations and would hide a single slow one.
        const auto start = std::chrono::steady_clock::now();
        round(++rounds);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, micros);
        total += micros;
    }
    state.counters["longest_us"] = longest;
    // With no rounds run, this divides by 1 and reports 0.
    state.counters["mean_us"] = total / std::max(rounds, 1);
}

// Fixed for both sides, since the longest round depends on how many rounds there are: a side given
// more of them would have more chances to meet a checkpoint.
constexpr int SmallRounds = 20000;

// Round 2, slot 3 gives the amount 2003.25 and a pad of 600 times 'f', as (2 + 3) % 26 = 5. The
// pad letter moves on every round, so a slot's text always differs from the one before it.
std::string RecordText(int round, int slot) {
    return R"({"_tapCoinsAmountStr":")" + std::to_string(round * 1000 + slot) + R"(.25","_pad":")" +
           std::string(600, static_cast<char>('a' + (round + slot) % 26)) + R"("})";
}

void BM_StoreLongestOfManyRounds(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    ScratchDir dir;
    auto store = Engine::PreferenceStore::Open(dir.Path());
    LongestRound(state, [&](int round) {
        for (int slot = 0; slot < 8; ++slot) {
            store->SetString("Record" + std::to_string(slot), RecordText(round, slot));
        }
        store->Flush();
    });
}

void BM_RawSqliteLongestOfManyRounds(benchmark::State& state) {
    ScratchDir dir;
    RawStore raw(dir.Path() / "raw.db");
    LongestRound(state, [&](int round) {
        raw.Exec("BEGIN IMMEDIATE");
        for (int slot = 0; slot < 8; ++slot) {
            raw.Put("Record" + std::to_string(slot), RecordText(round, slot));
        }
        // An automatic checkpoint runs inside the commit that takes the log past its threshold, so
        // its cost lands in that one round.
        raw.Exec("COMMIT");
    });
}

BENCHMARK(BM_RawSqliteOneBoostRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteWholeBoostList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavingRound3000BoostsOneChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteOpen100kKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreOpen100kKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteLongestOfManyRounds)->Iterations(SmallRounds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreLongestOfManyRounds)->Iterations(SmallRounds)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        r.TimeRatio("saving round, 3000 boosts, one changed", "BM_SavingRound3000BoostsOneChanged",
                    "BM_RawSqliteOneBoostRow", "raw SQLite, one boost row");
        r.TimeRatio("raw SQLite, the whole list as one text", "BM_RawSqliteWholeBoostList",
                    "BM_RawSqliteOneBoostRow", "raw SQLite, one boost row");
        // Nanoseconds become microseconds to match the goal's unit: 150 000 ns is compared as 150
        // with 200. If the benchmark has no result, the goal gets an empty value instead of a
        // number.
        const auto round = r.Nanoseconds("BM_SavingRound3000BoostsOneChanged");
        r.Goal("saving round, 3000 boosts, one changed", round ? std::optional(*round / 1e3) : std::nullopt,
               200, "us");
        r.TimeRatio("open 100 000 keys, read ten", "BM_StoreOpen100kKeys", "BM_RawSqliteOpen100kKeys",
                    "raw SQLite, open and read ten");
        // The counter names must match the ones LongestRound sets, and the benchmark names the
        // registered functions.
        r.CounterRatio("longest of 20 000 small rounds", "longest_us", "us", "BM_StoreLongestOfManyRounds",
                       "BM_RawSqliteLongestOfManyRounds", "raw SQLite, same rounds");
        r.CounterRatio("mean of 20 000 small rounds", "mean_us", "us", "BM_StoreLongestOfManyRounds",
                       "BM_RawSqliteLongestOfManyRounds", "raw SQLite, same rounds");
    });
}
