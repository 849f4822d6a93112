/*
 * Keeps dated copies of a SQLite store in one directory, using the file names themselves as the
 * index: kind, commit count and time are written into a name and parsed back out of it. Scan
 * builds the list from the directory, Due compares that list with the store's current commit count
 * and clock, Make writes and checks the copies, and Add enters a made copy and drops the oldest
 * surplus ones of its kind. NewestGood walks the list for a copy fit to restore from. The list is
 * kept sorted newest first, which Due, Add and NewestGood all depend on.
 */
#include "engine/prefs/StoreBackups.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace Engine {

namespace {

// These words start the file names, and Parse matches against them, so changing one makes existing
// backups of that kind invisible to Scan.
const char* KindName(StoreBackups::Kind kind) {
    switch (kind) {
        case StoreBackups::Kind::Hourly:
            return "hourly";
        case StoreBackups::Kind::Daily:
            return "daily";
        case StoreBackups::Kind::BeforeImport:
            break;
    }
    return "import";
}

// Formats to exactly 14 digits; Parse checks name lengths against that width.
const char* const TimePattern = "yyyyMMddHHmmss";
const char* const PartialSuffix = ".partial";

// Pads the commit count to ten digits, so 42 becomes 0000000042 and names of one kind list in
// commit order. A longer count simply widens the name, as Parse looks for the dash instead of
// counting digits.
std::filesystem::path FileFor(const std::filesystem::path& dir, StoreBackups::Kind kind, int64_t generation,
                              DateTime saved) {
    char gen[32];
    std::snprintf(gen, sizeof gen, "%010lld", static_cast<long long>(generation));
    return dir / (std::string(KindName(kind)) + "-" + gen + "-" + saved.ToString(TimePattern) + ".db");
}

// "hourly-0000000042-20240517100000.db" -> the entry; none for any other name.
std::optional<StoreBackups::Entry> Parse(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    StoreBackups::Entry entry;
    size_t at = 0;
    for (StoreBackups::Kind kind :
         {StoreBackups::Kind::Hourly, StoreBackups::Kind::Daily, StoreBackups::Kind::BeforeImport}) {
        const std::string prefix = std::string(KindName(kind)) + "-";
        if (name.rfind(prefix, 0) == 0) {
            entry.kind = kind;
            at = prefix.size();
        }
    }
    if (at == 0) {
        return std::nullopt;
    }
    const size_t dash = name.find('-', at);
    // In hourly-0000000042-20240517100000.db the count starts at 7 and the dash is at 17, so the
    // size must be 17 + 1 + 14 + 3 = 35 and ".db" must start at 32.
    if (dash == std::string::npos || name.size() != dash + 1 + 14 + 3 ||
        name.compare(dash + 15, 3, ".db") != 0) {
        return std::nullopt;
    }
    auto [end, ec] = std::from_chars(name.data() + at, name.data() + dash, entry.generation);
    std::optional<DateTime> saved =
        DateTime::ParseExact(std::string_view(name).substr(dash + 1, 14), TimePattern);
    // from_chars stops quietly at the first non-digit, so the end test is what rejects a count
    // such as 42x.
    if (ec != std::errc() || end != name.data() + dash || !saved) {
        return std::nullopt;
    }
    entry.saved = *saved;
    entry.file = file;
    return entry;
}

// The commit count decides first, so a changed clock can't make an older state look newer; the
// time only breaks ties.
bool Newer(const StoreBackups::Entry& a, const StoreBackups::Entry& b) {
    return a.generation != b.generation ? a.generation > b.generation : a.saved > b.saved;
}

// Takes the first match, which is the newest only while the list is sorted. The pointer is into
// the list and is invalid once that changes.
const StoreBackups::Entry* NewestOf(const std::vector<StoreBackups::Entry>& entries,
                                    StoreBackups::Kind kind) {
    for (const StoreBackups::Entry& entry : entries) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

std::string Error(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

void StoreBackups::Scan() {
    _entries.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path file = it->path();
        // A partial file is what an interrupted Make leaves behind. Scanning a directory while
        // Make is writing there would delete its work.
        if (file.extension() == PartialSuffix) {
            std::filesystem::remove(file, ec);
            // Without this, a failed removal would end the loop and hide the remaining backups.
            ec.clear();
        } else if (std::optional<Entry> entry = Parse(file)) {
            _entries.push_back(*entry);
        }
    }
    std::sort(_entries.begin(), _entries.end(), Newer);
}

std::vector<StoreBackups::Kind> StoreBackups::Due(DateTime now, int64_t generation) const {
    std::vector<Kind> due;
    // The newest backup already holds this commit, so another copy would add nothing, however much
    // time has passed.
    if (!_entries.empty() && _entries.front().generation >= generation) {
        return due;
    }
    const Entry* hourly = NewestOf(_entries, Kind::Hourly);
    const int64_t sinceHourly = hourly != nullptr ? (now - hourly->saved).Ticks() : 0;
    // With a backup saved at 10:00, 10:59 is too early and 11:00 is due. 09:00 is due as well:
    // after the clock is set back, waiting for it to catch up could leave a long gap.
    if (hourly == nullptr || sinceHourly >= TimeSpan::TicksPerHour ||
        sinceHourly <= -TimeSpan::TicksPerHour) {
        due.push_back(Kind::Hourly);
    }
    const Entry* daily = NewestOf(_entries, Kind::Daily);
    // Compares calendar days, not 24 hours: a backup from 23:50 makes one due at 00:05.
    if (daily == nullptr || daily->saved.Date() != now.Date()) {
        due.push_back(Kind::Daily);
    }
    return due;
}

void StoreBackups::Add(const Entry& made) {
    _entries.push_back(made);
    std::sort(_entries.begin(), _entries.end(), Newer);
    size_t kept = 0;
    std::error_code ec;
    // Entries are visited newest first, so the first KeptPerKind of this kind stay and later ones
    // lose their files too. The counter lives outside the lambda because the algorithm may copy
    // its predicate.
    std::erase_if(_entries, [&](const Entry& entry) {
        if (entry.kind != made.kind || ++kept <= KeptPerKind) {
            return false;
        }
        std::filesystem::remove(entry.file, ec);
        return true;
    });
}

// Returns "ok" for a sound database, otherwise the first problem found or the SQLite error; one
// row is enough to tell.
std::string StoreBackups::QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    int rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        result = text != nullptr ? text : "?";
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    return result;
}

// A missing table or value leaves 0 and MinValue, which NewestGood reads as no time recorded.
void StoreBackups::ReadMeta(sqlite3* db, int64_t& generation, DateTime& saved) {
    generation = 0;
    saved = DateTime::MinValue;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, value FROM store_meta", -1, &select, nullptr) != SQLITE_OK) {
        return;
    }
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int64_t value = sqlite3_column_int64(select, 1);
        if (name != nullptr && std::string_view(name) == "generation") {
            generation = value;
        } else if (name != nullptr && std::string_view(name) == "saved" && value > 0 &&
                   value <= DateTime::MaxTicks) {
            saved = DateTime::MinValue.AddTicks(value);
        }
    }
    sqlite3_finalize(select);
}

std::optional<StoreBackups::Entry> StoreBackups::NewestGood() const {
    for (const Entry& entry : _entries) {
        sqlite3* db = nullptr;
        // Opening hardly touches the contents, so the check does the real reading. The LIMIT 0
        // query fetches no rows but fails to compile if the table or a column is missing.
        bool good = sqlite3_open_v2(entry.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                    QuickCheck(db) == "ok" &&
                    sqlite3_exec(db, "SELECT key, type, value FROM prefs LIMIT 0", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
        Entry found = entry;
        if (good) {
            ReadMeta(db, found.generation, found.saved);
            if (found.saved == DateTime::MinValue) {
                found.saved = entry.saved;
            }
        }
        // SQLite usually hands out a handle even when opening fails, so it is closed on both
        // paths; closing null does nothing.
        sqlite3_close(db);
        if (good) {
            return found;
        }
    }
    return std::nullopt;
}

// Returns an empty string on success. It leaves the list alone, so the caller has to pass what was
// made to Add. After an error, made can still hold the kinds finished before it.
std::string StoreBackups::Make(sqlite3* source, const std::filesystem::path& dir,
                               const std::vector<Kind>& kinds, DateTime saved, std::vector<Entry>& made) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path partial = dir / (std::string("backup") + PartialSuffix);
    std::filesystem::remove(partial, ec);
    sqlite3* copy = nullptr;
    std::string error;
    int64_t generation = 0;
    if (sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = Error(copy, "unable to create the backup");
    } else if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
        // -1 copies all pages in a single step, so anything but SQLITE_DONE, a busy source
        // included, counts as failure.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = std::string("unable to copy the store: ") + sqlite3_errstr(rc);
        }
    } else {
        error = Error(copy, "unable to start the backup");
    }
    // WAL mode is recorded in the database header and comes along with the copied pages, hence the
    // switch of journal mode.
    if (error.empty()) {
        // A copy on its own, without a write-ahead log beside it.
        if (const std::string check = QuickCheck(copy); check != "ok") {
            error = "the copy does not check: " + check;
        } else if (sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = Error(copy, "unable to finish the backup");
        } else {
            // The count is read from the copy, since the source may have committed more by now.
            // The time found there is dropped in favour of the one passed in.
            DateTime metaSaved;
            ReadMeta(copy, generation, metaSaved);
        }
    }
    // Closed before the renames, so that no open database is moved.
    sqlite3_close(copy);
    for (size_t i = 0; error.empty() && i < kinds.size(); ++i) {
        Entry entry{kinds[i], generation, saved, FileFor(dir, kinds[i], generation, saved)};
        // The last kind takes the checked copy itself; the others get copies of it.
        if (i + 1 < kinds.size()) {
            // For hourly and daily, the first round copies backup.partial to copy.partial and
            // renames that to the hourly name; the second renames backup.partial to the daily one.
            // Final names come from renames alone, so a copy cut short keeps a name that Scan
            // clears away.
            std::filesystem::path second = dir / (std::string("copy") + PartialSuffix);
            std::filesystem::copy_file(partial, second, std::filesystem::copy_options::overwrite_existing,
                                       ec);
            if (!ec) {
                std::filesystem::rename(second, entry.file, ec);
            }
        } else {
            std::filesystem::rename(partial, entry.file, ec);
        }
        if (ec) {
            error = "unable to keep the backup " + entry.file.string() + ": " + ec.message();
        } else {
            made.push_back(entry);
        }
    }
    // Cleans up after a failure; after success the file has already been renamed and this does
    // nothing.
    std::filesystem::remove(partial, ec);
    return error;
}

}  // namespace Engine
