#pragma once
// The rolling copies of a good preference store in <dataDir>/backups: one per hour of play and one per day,
// the newest three of each. Each is made with SQLite's online backup from a live connection and kept only
// when PRAGMA quick_check passes on the copy. A damaged store is restored from the newest one that still
// checks; one is also made right before an import replaces the progress (the newest three kept). File names
// carry the kind, the store's commit generation and the time it was saved:
// "hourly-0000000042-20240517100000.db".

#include "engine/base/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Engine {

class StoreBackups {
public:
    enum class Kind { Hourly, Daily, BeforeImport };
    static constexpr size_t KeptPerKind = 3;

    struct Entry {
        Kind kind = Kind::Hourly;
        int64_t generation = 0;
        DateTime saved;
        std::filesystem::path file;
    };

    explicit StoreBackups(std::filesystem::path dir) : _dir(std::move(dir)) {}

    const std::filesystem::path& Dir() const { return _dir; }
    // Reads the folder: the backups, newest first; leftovers of a backup that was cut short are removed.
    void Scan();
    const std::vector<Entry>& Entries() const { return _entries; }

    // The kinds to make now for a store whose last commit is `generation`: an hourly one when the newest is
    // an hour or more from `now` (either way: the clock may have been set back), a daily one when the
    // newest is of another day. None when nothing was committed since the newest backup.
    std::vector<Kind> Due(DateTime now, int64_t generation) const;
    // Adds a backup the worker made and removes the oldest beyond KeptPerKind of its kind.
    void Add(const Entry& made);

    // The newest backup that opens, holds the store's table and passes quick_check, or none.
    std::optional<Entry> NewestGood() const;

    // On the worker thread: copies the database open on `source` into one file per kind in `dir`, checked
    // before it is kept. `made` gets the new entries; the result is an error for the log, or empty.
    static std::string Make(sqlite3* source, const std::filesystem::path& dir, const std::vector<Kind>& kinds,
                            DateTime saved, std::vector<Entry>& made);

    // "ok" from PRAGMA quick_check on an open database, or what it reported.
    static std::string QuickCheck(sqlite3* db);
    // The store's commit generation and save time as its meta table holds them (0 and MinValue when absent).
    static void ReadMeta(sqlite3* db, int64_t& generation, DateTime& saved);

private:
    std::filesystem::path _dir;
    std::vector<Entry> _entries;
};

}  // namespace Engine
