// Cost of one saving round of the preference store: ten changed keys set and flushed. The peer is the
// least any SQLite store can do for the same round: one transaction of ten prepared upserts on a file with
// the same settings, without the store's map, change tracking or sealing.

#include "RatioReporter.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Gives one benchmark its own directory under the system temp folder and removes it with all
// contents on destruction. Declare it before whatever opens files in it, so that it is destroyed
// last.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "brisko-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~ScratchDir() {
        // With an error_code, a failed removal is reported there instead of thrown; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Record-sized values, as the game's saving round writes them.
std::string RecordJson(int round, int slot) {
    // The amount depends on both round and slot: round 2, slot 3 gives "2003.25". A key therefore
    // never repeats its value from the round before.
    return R"({"_tapCoinsAmountStr":")" + std::to_string(round * 1000 + slot) +
           R"(.25","_gemsAmountStr":"17","_boosts":[{"_boostType":1,"_durationType":0,"_durationHours":0.5,)"
           R"("_endDateTime":"20240101120000","_hasStarted":true}]})";
}

void StoreRound(benchmark::State& state, bool withSecrets) {
    ScratchDir dir;
    Engine::PreferenceStore::Options options;
    // Both variants open the store with the same secret keys, so they differ only in the last two
    // keys they write.
    options.secretKeys = {{"wallet", "zrvWalletPK"}, {}};
    auto store = Engine::PreferenceStore::Open(dir.Path(), std::move(options));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int slot = 0; slot < 8; ++slot) {
            store->SetString("Record" + std::to_string(slot), RecordJson(round, slot));
        }
        if (withSecrets) {
            store->SetString("wallet", "password " + std::to_string(round));
            // Cycles through the letters a to f, so neighbouring rounds differ: round 6 gives 64
            // times 'a', round 7 gives 'b'.
            store->SetString("zrvWalletPK", std::string(64, static_cast<char>('a' + round % 6)));
        } else {
            store->SetInt("zorvekZVQ", round);
            store->SetInt("RoundVersion", round);
        }
        store->Flush();
    }
}

void BM_StoreFlushTenKeys(benchmark::State& state) {
    StoreRound(state, false);
}
void BM_StoreFlushTenKeysTwoSealed(benchmark::State& state) {
    StoreRound(state, true);
}

void BM_RawSqliteTenUpserts(benchmark::State& state) {
    ScratchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.Path() / "raw.db").c_str(), &db);
    // Runs before any transaction, because SQLite cannot switch to WAL inside one.
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    auto put = [&](const std::string& key, int type, const std::string* text, int number) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so key and text must stay
        // alive until the step below has run. A temporary key does, as it lasts until the call to
        // put ends.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, type);
        if (text != nullptr) {
            sqlite3_bind_text(upsert, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int(upsert, 3, number);
        }
        sqlite3_step(upsert);
        // A stepped statement must be reset before it accepts new bindings.
        sqlite3_reset(upsert);
    };
    int round = 0;
    for (auto _ : state) {
        ++round;
        // One transaction around all ten upserts means one commit per round.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int slot = 0; slot < 8; ++slot) {
            const std::string value = RecordJson(round, slot);
            put("Record" + std::to_string(slot), 1, &value, 0);
        }
        put("zorvekZVQ", 2, nullptr, round);
        put("RoundVersion", 2, nullptr, round);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still open.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(BM_RawSqliteTenUpserts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFlushTenKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFlushTenKeysTwoSealed)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        // Both variants are divided by the same raw round, so the sealed ratio also includes
        // writing two strings where the peer writes two integers.
        for (const char* ours : {"BM_StoreFlushTenKeys", "BM_StoreFlushTenKeysTwoSealed"}) {
            r.TimeRatio(ours, ours, "BM_RawSqliteTenUpserts", "raw SQLite round");
        }
    });
}
