/*
 * Keeps typed preferences in an SQLite file behind an in-memory cache. Reads fill the cache by key
 * or by key range; setters and deletes change the cache and note the key in a set, and Flush
 * writes the noted keys in one transaction, records the commit count in a marker file and hands
 * due backups to a worker. Values of secret keys are sealed with the device key before they reach
 * the file. When SQLite reports damage, Heal moves the file aside and builds a fresh one from the
 * readable rows and, if some are missing, a backup.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/base/Log.h"
#include "engine/device/PrivateFile.h"
#include "engine/prefs/DeviceKey.h"
#include "engine/prefs/IdentityKeyWrapper.h"
#include "engine/prefs/StoreWorker.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace Engine {

namespace {

const char* const DatabaseName = "prefs.db";
const char* const DeviceKeyName = "device.key";
const char* const MarkerName = "prefs.db-generation";
const char* const BackupFolder = "backups";
// Frames in the write-ahead log before the worker folds them into the database (about 1 MiB).
constexpr int CheckpointFrames = 256;
// Two numbers of 20 digits, a space and a newline: 20 + 1 + 20 + 1 = 42. WriteMarker relies on the
// fixed length to overwrite the previous marker in place.
constexpr size_t MarkerBytes = 42;
// A larger file is checked on the worker, so that opening it stays quick.
constexpr uintmax_t CheckedAtOpenBytes = 1024 * 1024;

// Stored row types. A sealed row's plain text starts with the tag of the value type it holds.
enum RowType : int { TextRow = 1, IntRow = 2, FloatRow = 3, SealedRow = 4 };

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT. Without the mask, such variants would pass as ordinary failures and no
// healing would start.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// std::string gives no way to reach its old buffers; wiping the current one (full capacity) is what it
// allows.
void WipeString(std::string& text) {
    // Growing to the capacity does not reallocate, and it brings the bytes left over from a longer
    // earlier value into the range that is zeroed.
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

void WipeValue(std::variant<std::string, int32_t, float>& value) {
    if (auto* text = std::get_if<std::string>(&value)) {
        WipeString(*text);
    }
}

// Builds the plain text that is sealed: the type tag, then the text as it is or the number's 32
// bits with the lowest byte first. The int 258 (0x102) becomes the bytes 2, 2, 1, 0, 0.
// DecodeSealedPayload must stay the exact inverse, as stored rows depend on this layout.
std::string EncodeSealedPayload(const std::variant<std::string, int32_t, float>& value) {
    std::string payload;
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Reserved up front so that appending does not reallocate and leave a copy of the secret
        // in a freed buffer, which the caller's WipeString could not reach.
        payload.reserve(text->size() + 1);
        payload += static_cast<char>(TextRow);
        payload += *text;
        return payload;
    }
    uint32_t bits = 0;
    if (const auto* number = std::get_if<int32_t>(&value)) {
        payload += static_cast<char>(IntRow);
        bits = static_cast<uint32_t>(*number);
    } else {
        payload += static_cast<char>(FloatRow);
        bits = std::bit_cast<uint32_t>(std::get<float>(value));
    }
    for (int shift = 0; shift < 32; shift += 8) {
        payload += static_cast<char>((bits >> shift) & 0xff);
    }
    return payload;
}

// A payload of just the text tag is the empty string, while a number needs exactly 5 bytes. An
// empty payload, an unknown tag or another length gives nullopt, which Decode handles like a value
// that did not open.
std::optional<std::variant<std::string, int32_t, float>> DecodeSealedPayload(const std::string& payload) {
    if (payload.empty()) {
        return std::nullopt;
    }
    const int tag = static_cast<unsigned char>(payload[0]);
    if (tag == TextRow) {
        return std::variant<std::string, int32_t, float>(payload.substr(1));
    }
    if ((tag != IntRow && tag != FloatRow) || payload.size() != 5) {
        return std::nullopt;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(payload[1 + i])) << (8 * i);
    }
    if (tag == IntRow) {
        return std::variant<std::string, int32_t, float>(static_cast<int32_t>(bits));
    }
    return std::variant<std::string, int32_t, float>(std::bit_cast<float>(bits));
}

// The first key after every key that starts with `prefix` (empty: there is none).
std::string PrefixEnd(std::string_view prefix) {
    std::string end(prefix);
    // A trailing 0xff cannot be raised, so it is dropped and the byte before it is raised instead:
    // "ab" gives "ac", "a" followed by 0xff gives "b", and 0xff alone gives the empty string.
    // Bytes are compared unsigned, as SQLite orders text under its default collation.
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xff) {
        end.pop_back();
    }
    if (!end.empty()) {
        end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    }
    return end;
}

// The length comes from SQLite rather than from a closing zero, so a text with a zero byte inside
// is kept whole. A NULL column reads as an empty string.
std::string Column(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : "";
}

std::string When(DateTime time) {
    return time == DateTime::MinValue ? std::string("an unknown time") : time.ToString("yyyy-MM-dd HH:mm:ss");
}

// Takes the first number of the marker, the commit count; the time after it is not read. A missing
// or unreadable marker gives 0, which can never exceed the file's own count and so raises no alarm
// in OpenFile.
int64_t ReadMarker(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return 0;
    }
    long long generation = 0;
    if (std::fscanf(in, "%lld", &generation) != 1) {
        generation = 0;
    }
    std::fclose(in);
    return generation;
}

}  // namespace

void PreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// An empty data folder stands for a store without a file. The backup folder is then left empty
// too, because joining the two would give the relative path "backups".
PreferenceStore::PreferenceStore(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir)),
      _backups(_dataDir.empty() ? std::filesystem::path() : _dataDir / BackupFolder) {}

// Does not flush: keys still in _changed are not written. The worker goes before the connection is
// closed, and secret values are wiped from the cache last.
PreferenceStore::~PreferenceStore() {
    // Its work done first: a backup asked for completes.
    _worker.reset();
    CloseDatabase();
    if (_marker >= 0) {
        ::close(_marker);
    }
    for (auto& [key, entry] : _cache) {
        if (entry.value && IsSecretKey(key)) {
            WipeValue(*entry.value);
        }
    }
}

// With _complete set, a cache miss means the key is absent and no read looks for a file. The empty
// data folder makes IsSaved true and turns Flush into clearing the pending sets.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory(SecretKeyNames secretKeys) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->_secretKeys = std::move(secretKeys);
    store->_complete = true;
    return store;
}

// Opening does not fail towards the caller: if the file cannot be used, the store still comes
// back, works from memory and holds the reason in _saveError.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       Options options) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(dataDir));
    store->_secretKeys = std::move(options.secretKeys);
    store->OpenFile(options.keyWrapper ? std::move(options.keyWrapper)
                                       : std::make_unique<IdentityKeyWrapper>());
    return store;
}

std::filesystem::path PreferenceStore::File() const {
    return _dataDir / DatabaseName;
}

void PreferenceStore::OpenFile(std::unique_ptr<IKeyWrapper> keyWrapper) {
    _keyWrapper = std::move(keyWrapper);
    // Nothing to read until a file opens: every key is known (absent) meanwhile.
    _complete = true;
    std::string error;
    if (!PrivateFile::CreateDirectories(_dataDir, error)) {
        _saveError = "unable to open " + File().string() + ": " + error;
        Log::ErrorFormat("PreferenceStore: unable to open {0}: {1}; preferences are kept in memory only",
                         File().string(), error);
        return;
    }
    _backups.Scan();
    // The state of the file is taken before OpenDatabase, which creates a missing file and puts
    // tables into an empty one; afterwards a first run could not be told from a lost file.
    std::error_code ec;
    const bool existed = std::filesystem::exists(File(), ec);
    const bool empty = existed && std::filesystem::file_size(File(), ec) == 0;
    const int64_t marked = ReadMarker(_dataDir / MarkerName);

    const bool large = existed && std::filesystem::file_size(File(), ec) > CheckedAtOpenBytes;
    OpenResult result = OpenDatabase(error, !large);
    if (result == OpenResult::Ok && empty && (marked > 0 || !_backups.Entries().empty())) {
        // An empty file where progress was saved before is no first run.
        result = OpenResult::Damaged;
        error = "the file is empty";
    }
    // A new or empty file has no rows to fetch, so the cache already knows everything. Heal runs
    // after this and sets the flag anew, since the file it writes can hold restored rows.
    _complete = !existed || empty;
    if (result == OpenResult::Damaged) {
        // An empty file has no rows to salvage, so healing goes straight to the backup.
        Heal(error, empty ? HealFrom::Backup : HealFrom::ReadableRows);
    } else if (result == OpenResult::Failed) {
        CloseDatabase();
    }
    if (_db == nullptr) {
        // A failed Heal has already set a more exact reason, which is kept.
        if (_saveError.empty()) {
            _saveError = "unable to open " + File().string() + ": " + error;
        }
        Log::ErrorFormat("PreferenceStore: unable to open {0}: {1}; preferences are kept in memory only",
                         File().string(), error);
        return;
    }
    // The marker descriptor must be open before CheckLatestCommit, which may rewrite the marker,
    // and the device key must be loaded before ReadSealedRows decodes the secrets.
    OpenCompanions();
    // The marker is written after each commit, so a higher count in it means that commits are
    // missing from the file. A store healed just now is skipped: its count was already raised to
    // at least the marker's.
    if (marked > _generation && !_recovery) {
        CheckLatestCommit(marked);
    }
    if (large && !_recovery) {
        Worker().Check();
    }
    ReadSealedRows();
    _secretsUnreadable = !_sealedUnopened.empty() || (IsPersistent() && !_deviceKey);
}

// The secrets are read at once (there are a few, found by name), so the game knows at start whether they
// open.
void PreferenceStore::ReadSealedRows() {
    // The results go unused. The calls fill the cache, and Decode notes in _sealedUnopened the
    // values that do not open, which OpenFile looks at next.
    for (const std::string& name : _secretKeys.names) {
        Find(name);
    }
    for (const std::string& prefix : _secretKeys.prefixes) {
        KeysWithPrefix(prefix);
    }
}

// The device key and the commit marker, once the file is open.
void PreferenceStore::OpenCompanions() {
    // Runs at start and again when Flush gets a file open later, so a part that is already there
    // is kept. If the marker cannot be opened, _marker stays negative and WriteMarker does
    // nothing.
    if (!_deviceKey) {
        _deviceKey = DeviceKey::LoadOrCreate(_dataDir / DeviceKeyName, *_keyWrapper);
    }
    if (_marker < 0) {
        _marker = ::open((_dataDir / MarkerName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    }
}

// Fills error on failure and leaves it alone on success. The message is allocated by SQLite and
// has to go back through sqlite3_free, which accepts null.
bool PreferenceStore::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// SQLite calls this on the committing thread after a commit, with the number of frames now in the
// log. It just passes the work on, and it returns SQLITE_OK because any other code would surface
// as an error of the statement that committed.
int PreferenceStore::WalHook(void* self, sqlite3* /*db*/, const char* /*name*/, int frames) {
    if (frames >= CheckpointFrames) {
        static_cast<PreferenceStore*>(self)->Worker().Checkpoint();
    }
    return SQLITE_OK;
}

// A damaged file stays open (Damaged), so that what can be read is read before it is moved aside.
PreferenceStore::OpenResult PreferenceStore::OpenDatabase(std::string& error, bool check) {
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking on the connection, so two threads must
    // not use _db at the same time. SQLite usually hands back a connection even when opening
    // fails, and that one has to be closed too.
    int rc = sqlite3_open_v2(File().c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The message is read before CloseDatabase destroys the connection that holds it. On damage
    // the connection is left open for Salvage; on other failures _db is null afterwards.
    auto fail = [&](int code) {
        error = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        if (IsDamage(code)) {
            return OpenResult::Damaged;
        }
        CloseDatabase();
        return OpenResult::Failed;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(_db, 1);
    // The store holds the player's progress; the WAL and shared-memory files take the same mode.
    ::chmod(File().c_str(), S_IRUSR | S_IWUSR);
    // A flush that cannot get the write lock soon fails and is retried at the next one; the frame must not
    // stall.
    sqlite3_busy_timeout(_db, 200);

    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    Statement journal(raw);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    rc = sqlite3_step(journal.get());
    if (rc != SQLITE_ROW) {
        return fail(rc);
    }
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (mode == nullptr || std::strcmp(mode, "wal") != 0) {
        // A rollback journal is just as atomic, only slower; keep going.
        Log::WarningFormat("PreferenceStore: {0} cannot use write-ahead logging (journal mode {1})",
                           File().string(), mode != nullptr ? mode : "?");
    }
    journal.reset();

    // In WAL mode, synchronous=NORMAL writes each commit to the WAL file before COMMIT returns and syncs only
    // at checkpoints: a commit survives the process being killed (the data is in the OS page cache); only a
    // power loss can take back the last commits, never corrupt the file.
    // secure_delete overwrites the space of deleted and replaced values instead of leaving it in free pages.
    if (!Execute("PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;", error)) {
        return fail(sqlite3_errcode(_db));
    }
    // quick_check gives a single row "ok" for a sound file and otherwise one row per problem; the
    // first is enough as a reason. For a large file the caller passes false, and OpenFile asks the
    // worker for the check instead.
    if (check) {
        rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &raw, nullptr);
        Statement quick(raw);
        if (rc != SQLITE_OK || (rc = sqlite3_step(quick.get())) != SQLITE_ROW) {
            return fail(rc);
        }
        if (const std::string result = Column(quick.get(), 0); result != "ok") {
            error = "quick_check: " + result;
            return OpenResult::Damaged;
        }
    }
    // A file this user may not write is read as it is; writing is tried again at each flush.
    const bool readOnly = sqlite3_db_readonly(_db, "main") == 1;
    // On a read-only file the tables are not created, so they must exist already; if prefs is
    // missing, Prepare fails below.
    if (!readOnly &&
        !Execute(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
            " WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS store_meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
            error)) {
        return fail(sqlite3_errcode(_db));
    }
    if (!Prepare(readOnly, error)) {
        // A table of another shape is not ours to write into.
        error = "unexpected table layout: " + error;
        return OpenResult::Damaged;
    }
    // Tells Flush that an existing file at this path was opened by this run and may be opened
    // again after the connection is lost. Without it, Flush leaves an existing file alone.
    _ownsFile = true;
    StoreBackups::ReadMeta(_db, _generation, _savedAt);
    // Commits never checkpoint on this thread: the worker does, once the log has grown.
    sqlite3_wal_hook(_db, WalHook, this);
    return OpenResult::Ok;
}

// On a read-only file just _select is prepared, because store_meta may not exist there. The write
// statements then stay null until Commit has reopened the file as writable, so nothing may step
// them before that.
bool PreferenceStore::Prepare(bool readOnly, std::string& error) {
    const std::pair<Statement*, const char*> statements[] = {
        {&_upsert,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&_setMeta,
         "INSERT INTO store_meta (name, value) VALUES (?1, ?2)"
         " ON CONFLICT (name) DO UPDATE SET value = excluded.value"},
    };
    for (const auto& [statement, sql] : statements) {
        if (readOnly && statement != &_select) {
            continue;
        }
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(_db);
            return false;
        }
        statement->reset(raw);
    }
    return true;
}

// The statements are finalized first, since sqlite3_close refuses to close a connection that still
// has some and would leave the file open. Calling this with nothing open does nothing.
void PreferenceStore::CloseDatabase() {
    _upsert.reset();
    _delete.reset();
    _select.reset();
    _setMeta.reset();
    if (_db != nullptr) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

// Made on first use. Heal and the destructor drop the worker, and after a Heal the next call
// starts one that opens the fresh file at the same path, so no reference to it may be held across
// a Heal.
StoreWorker& PreferenceStore::Worker() {
    if (!_worker) {
        _worker = std::make_unique<StoreWorker>(File());
    }
    return *_worker;
}

// ---- Reading

std::optional<PreferenceStore::Value> PreferenceStore::Decode(std::string_view key, sqlite3_value* typeValue,
                                                              sqlite3_value* stored) {
    // Takes values rather than a statement, so that it serves both the current row of a query and
    // the copies Salvage keeps. The declared type and SQLite's storage class have to agree,
    // otherwise the row counts as unreadable.
    const int64_t type = sqlite3_value_int64(typeValue);
    const int storage = sqlite3_value_type(stored);
    std::optional<Value> value;
    if (type == TextRow && storage == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
        value = Value(std::string(text, static_cast<size_t>(sqlite3_value_bytes(stored))));
    } else if (type == IntRow && storage == SQLITE_INTEGER) {
        const int64_t number = sqlite3_value_int64(stored);
        // SQLite integers have 64 bits. A number outside the int32 range, such as 2147483648, is
        // refused instead of being wrapped to a negative one.
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
            value = Value(static_cast<int32_t>(number));
        }
    } else if (type == FloatRow && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        value = Value(static_cast<float>(sqlite3_value_double(stored)));
    } else if (type == FloatRow && storage == SQLITE_NULL) {
        // SQLite stores NaN as NULL.
        value = Value(std::numeric_limits<float>::quiet_NaN());
    } else if (type == SealedRow && storage == SQLITE_BLOB) {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_value_blob(stored));
        // Copied, because the blob belongs to SQLite and is gone once the statement moves on,
        // while _sealedUnopened may keep the bytes for the rest of the run.
        std::vector<uint8_t> sealed(bytes, bytes + sqlite3_value_bytes(stored));
        // Kept as stored when it does not open, so a DeleteAll does not lose it.
        auto unopened = [&] {
            _sealedUnopened.insert_or_assign(std::string(key), std::move(sealed));
            return std::nullopt;
        };
        if (!_deviceKey) {
            Log::ErrorFormat(
                "PreferenceStore: the value of key \"{0}\" is sealed and no device key is usable; "
                "it reads as absent",
                key);
            return unopened();
        }
        // Open gets the name of the key along with the bytes, just as Seal does in Commit; the two
        // calls must go on using the same name.
        std::optional<std::string> payload = _deviceKey->Open(key, sealed);
        if (payload) {
            value = DecodeSealedPayload(*payload);
            WipeString(*payload);
        }
        // Covers a value that did not open as well as one that opened to a payload
        // DecodeSealedPayload refuses.
        if (!value) {
            Log::ErrorFormat(
                "PreferenceStore: unable to open the sealed value of key \"{0}\" (changed, or sealed under "
                "another key); it reads as absent",
                key);
            return unopened();
        }
    }
    if (!value) {
        Log::ErrorFormat("PreferenceStore: the stored value of key \"{0}\" is not readable; it is ignored",
                         key);
        return std::nullopt;
    }
    if (IsSecretKey(key) && type != SealedRow) {
        Log::WarningFormat(
            "PreferenceStore: key \"{0}\" was stored in the clear; it is sealed at the next flush", key);
        // Being in _changed makes Commit write the row again from the cache, this time through the
        // branch for secret keys. IsSaved is false until then, although the game changed nothing.
        _changed.emplace(key);
    }
    return value;
}

// The cache fills as keys are asked for; a const read may therefore read the file (and heal it).
const PreferenceStore::Entry* PreferenceStore::Find(std::string_view key) const {
    // An absent key is cached as well, as an entry without a value, so asking again does not read
    // the file. Callers therefore have to check both for null and for a missing value.
    if (auto it = _cache.find(key); it != _cache.end()) {
        return &it->second;
    }
    // Once _complete is set, the cache knows every stored key and a miss needs no query.
    if (_complete || _db == nullptr) {
        return nullptr;
    }
    auto* self = const_cast<PreferenceStore*>(this);
    Entry entry = self->ReadRow(key);
    return &_cache.insert_or_assign(std::string(key), std::move(entry)).first->second;
}

PreferenceStore::Entry PreferenceStore::ReadRow(std::string_view key) {
    // Runs at most twice: the first report of damage heals the store and reads again, and a second
    // one is logged as an ordinary error. _select is fetched inside the loop because healing
    // replaces the connection and its statements.
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* select = _select.get();
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(select);
        Entry entry;
        if (rc == SQLITE_ROW) {
            // The column values are valid only until the statement is reset, so the row is decoded
            // first. A row that exists but does not decode is marked unreadable, which lets
            // DeleteKey remove it although it reads as absent.
            entry.value = Decode(key, sqlite3_column_value(select, 0), sqlite3_column_value(select, 1));
            entry.unreadable = !entry.value;
        }
        // Copied before the reset and before Heal closes the connection the message belongs to.
        const std::string error = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
        sqlite3_reset(select);
        // The key was bound without a copy, so the binding is dropped before the caller's string
        // can go away.
        sqlite3_clear_bindings(select);
        if (error.empty()) {
            return entry;
        }
        if (IsDamage(rc) && attempt == 0) {
            Heal("reading key \"" + std::string(key) + "\": " + error, HealFrom::ReadableRows);
            if (_db != nullptr && !_complete) {
                continue;
            }
            return {};
        }
        Log::ErrorFormat("PreferenceStore: unable to read key \"{0}\": {1}", key, error);
        // Any other error, for instance a lock held too long, says nothing about the row, so it is
        // treated as present but unreadable and can still be deleted.
        entry.unreadable = true;
        return entry;
    }
}

// Every row in [from, to) (to empty: to the end) not yet known.
void PreferenceStore::ReadRange(std::string_view from, std::string_view to) {
    // After a heal the range is read again from the fresh file, and rows taken in the first pass
    // are skipped as cached. If healing failed, _complete is set and the loop ends.
    for (int attempt = 0; _db != nullptr && !_complete; ++attempt) {
        sqlite3_stmt* raw = nullptr;
        const char* sql = to.empty() ? "SELECT key, type, value FROM prefs WHERE key >= ?1"
                                     : "SELECT key, type, value FROM prefs WHERE key >= ?1 AND key < ?2";
        int rc = sqlite3_prepare_v2(_db, sql, -1, &raw, nullptr);
        Statement range(raw);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(raw, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
            if (!to.empty()) {
                sqlite3_bind_text(raw, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
            }
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
                std::string key = Column(raw, 0);
                // The cache wins over the file, because it may hold a change or a deletion that
                // has not been flushed.
                if (_cache.find(key) == _cache.end()) {
                    Entry entry;
                    entry.value = Decode(key, sqlite3_column_value(raw, 1), sqlite3_column_value(raw, 2));
                    entry.unreadable = !entry.value;
                    _cache.emplace(std::move(key), std::move(entry));
                }
            }
        }
        if (rc == SQLITE_DONE) {
            return;
        }
        const std::string error = sqlite3_errmsg(_db);
        // Finalized before Heal, as an open statement would keep CloseDatabase from closing the
        // damaged file.
        range.reset();
        if (!IsDamage(rc) || attempt > 0) {
            Log::ErrorFormat("PreferenceStore: unable to read the stored keys: {0}", error);
            return;
        }
        Heal("reading the stored keys: " + error, HealFrom::ReadableRows);
    }
}

// A row that exists but could not be read counts as missing here, in line with the getters.
bool PreferenceStore::HasKey(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->value.has_value();
}

// The getters do not convert between types: a key that holds an int gives nullopt here, as an
// absent one does. The text is returned as a copy, so later writes to the key do not touch it.
std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || !entry->value) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*entry->value)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<int32_t> PreferenceStore::GetInt(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || !entry->value) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<int32_t>(&*entry->value)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || !entry->value) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<float>(&*entry->value)) {
        return *number;
    }
    return std::nullopt;
}

std::vector<std::string> PreferenceStore::Keys() const {
    return KeysWithPrefix("");
}

std::vector<std::string> PreferenceStore::KeysWithPrefix(std::string_view prefix) const {
    const std::string end = PrefixEnd(prefix);
    if (!_complete && _db != nullptr) {
        auto* self = const_cast<PreferenceStore*>(this);
        self->ReadRange(prefix, end);
        if (prefix.empty()) {
            _complete = _db != nullptr;
        }
    }
    std::vector<std::string> keys;
    // The cache is ordered by key, so the matches lie next to each other and come out sorted.
    // Entries without a value stand for deleted, absent or unreadable keys and are left out.
    for (auto it = _cache.lower_bound(prefix); it != _cache.end() && it->first.starts_with(prefix); ++it) {
        if (it->second.value) {
            keys.push_back(it->first);
        }
    }
    return keys;
}

// ---- Writing

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Put(key, Value(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}

// Changes memory only; the file follows at the next Flush. The stored value is not read first,
// since it is replaced whatever it was.
void PreferenceStore::Put(std::string_view key, Value value) {
    const bool secret = IsSecretKey(key);
    auto it = _cache.find(key);
    if (it == _cache.end()) {
        it = _cache.emplace(std::string(key), Entry{}).first;
    }
    if (secret && it->second.value) {
        // The old secret is wiped before the assignment, which could free its buffer with the text
        // still in it.
        WipeValue(*it->second.value);
    }
    it->second.value = std::move(value);
    it->second.unreadable = false;
    // The new value supersedes a sealed one that did not open. If that stayed on the list, a later
    // DeleteAll would write the old value back.
    ForgetSealedUnopened(key);
    if (_changed.find(key) == _changed.end()) {
        _changed.emplace(key);
    }
    // insert reports whether the name is new to the set, so the error is logged once per key and
    // not at every write.
    if (secret && IsPersistent() && !_deviceKey && _unsealedReported.insert(std::string(key)).second) {
        Log::ErrorFormat(
            "PreferenceStore: no usable device key; the value of key \"{0}\" is kept in memory only", key);
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Find loads the row if needed, so deleting a key that is not stored marks nothing as changed.
    // When it returns an entry, that entry is in _cache, which is why the lookup below needs no
    // check.
    if (Find(key) == nullptr) {
        return;
    }
    Entry& entry = _cache.find(key)->second;
    // A row that could not be read is still removed when the game deletes its key.
    if (!entry.value && !entry.unreadable) {
        return;
    }
    if (entry.value && IsSecretKey(key)) {
        WipeValue(*entry.value);
    }
    // The empty entry stays in the cache: it hides the row still in the file from reads, and
    // Commit turns it into a DELETE.
    entry = Entry{};
    ForgetSealedUnopened(key);
    if (_changed.find(key) == _changed.end()) {
        _changed.emplace(key);
    }
}

void PreferenceStore::DeleteAll() {
    for (auto& [key, entry] : _cache) {
        if (entry.value && IsSecretKey(key)) {
            WipeValue(*entry.value);
        }
    }
    // Earlier changes are dropped because the clear covers them. _complete keeps the old rows from
    // being read back before the flush, and _clearPending makes Commit empty the table before it
    // writes the keys set after this call. _sealedUnopened is left as it is, for Commit to
    // restore.
    _cache.clear();
    _changed.clear();
    _complete = true;
    _clearPending = true;
}

// A store without a data folder has nowhere to save to and always counts as saved.
bool PreferenceStore::IsSaved() const {
    if (_dataDir.empty()) {
        return true;
    }
    return _saveError.empty() && _db != nullptr && _changed.empty() && !_clearPending;
}

void PreferenceStore::SaveFailed(const std::string& error) {
    // Saving is retried at each flush, so the same error is logged once and again only when its
    // text changes.
    if (error != _saveError) {
        Log::ErrorFormat(
            "PreferenceStore: unable to flush: {0}; the changes are kept in memory and saving is retried",
            error);
    }
    _saveError = error;
}

bool PreferenceStore::Flush() {
    // Inside a batch nothing is written; the result tells whether there was anything left to save.
    if (_batchDepth > 0) {
        return IsSaved();
    }
    // Comes before any writing, because a failed check reported by the worker can heal the store,
    // which replaces _db and may leave it null.
    ReportBackground();
    if (_dataDir.empty()) {
        _changed.clear();
        _clearPending = false;
        return true;
    }
    if (_db == nullptr) {
        // A data folder that was unusable may be usable now; a file that exists but cannot be opened holds
        // progress this run could not read, and is never written over.
        std::error_code ec;
        std::string error;
        if ((!_ownsFile && std::filesystem::exists(File(), ec)) ||
            !PrivateFile::CreateDirectories(_dataDir, error) ||
            OpenDatabase(error, false) != OpenResult::Ok) {
            // OpenDatabase leaves a damaged file open for salvaging, which is not done here, so
            // the connection is closed to keep _db null for the next attempt.
            CloseDatabase();
            return false;
        }
        OpenCompanions();
        Log::WarningFormat("PreferenceStore: {0} can be written now; saving resumes", File().string());
    }
    if (!_changed.empty() || _clearPending) {
        std::string error;
        if (!Commit(error)) {
            SaveFailed(error);
            return false;
        }
        // Cleared only after the commit went through. After a failure both stay set, and the next
        // Flush writes the same changes again.
        _changed.clear();
        _clearPending = false;
        AfterCommit();
    }
    if (!_saveError.empty()) {
        Log::Warning("PreferenceStore: saving works again");
        _saveError.clear();
    }
    // One backup runs at a time. Its result reaches _backups through ReportBackground at a later
    // Flush, and until then Due would not know about it.
    if (!Worker().BackupRunning()) {
        const DateTime now = DateTime::Now();
        if (std::vector<StoreBackups::Kind> due = _backups.Due(now, _generation); !due.empty()) {
            Worker().Backup(_backups.Dir(), std::move(due), now);
        }
    }
    return true;
}

bool PreferenceStore::Commit(std::string& error) {
    // The write statements were not prepared for a read-only file, so it has to be reopened before
    // anything below can use them.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        // Opened when the file could not be written; it may be writable now.
        CloseDatabase();
        if (OpenDatabase(error, false) != OpenResult::Ok) {
            CloseDatabase();
            return false;
        }
        if (sqlite3_db_readonly(_db, "main") == 1) {
            error = "the file " + File().string() + " is read-only";
            return false;
        }
    }
    // IMMEDIATE takes the write lock at the start, so a busy file fails here, before any row is
    // written, and not halfway through.
    if (!Execute("BEGIN IMMEDIATE", error)) {
        return false;
    }
    // The error of ROLLBACK goes into its own string, so that the caller still sees the one that
    // caused it.
    auto rollback = [&] {
        std::string ignored;
        Execute("ROLLBACK", ignored);
        return false;
    };
    if (_clearPending) {
        if (!Execute("DELETE FROM prefs", error)) {
            return rollback();
        }
        // Sealed values that could not be opened outlive a clear: they open again once their key is back.
        for (const auto& [key, sealed] : _sealedUnopened) {
            if (!WriteSealedRow(key, sealed, error)) {
                return rollback();
            }
        }
    }
    // Comes after the clear, so values set since DeleteAll survive it. A key whose entry is
    // missing or has no value is deleted, and deleting a row that does not exist is no error.
    for (const std::string& key : _changed) {
        auto it = _cache.find(key);
        sqlite3_stmt* statement = nullptr;
        if (it == _cache.end() || !it->second.value) {
            statement = _delete.get();
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else if (IsSecretKey(key)) {
            if (!_deviceKey) {
                // Never written in the clear: the value lives in memory only (reported when it was set).
                continue;
            }
            // The plain text exists only between encoding and sealing and is wiped before anything
            // else can fail.
            std::string payload = EncodeSealedPayload(*it->second.value);
            const std::vector<uint8_t> sealed = _deviceKey->Seal(key, payload);
            WipeString(payload);
            if (!WriteSealedRow(key, sealed, error)) {
                return rollback();
            }
            continue;
        } else {
            // A reference, not a copy: the text is bound without copying and must stay in place
            // until Step has run and cleared the bindings.
            const Value& value = *it->second.value;
            statement = _upsert.get();
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const auto* text = std::get_if<std::string>(&value)) {
                sqlite3_bind_int(statement, 2, TextRow);
                sqlite3_bind_text64(statement, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
            } else if (const auto* number = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(statement, 2, IntRow);
                sqlite3_bind_int(statement, 3, *number);
            } else {
                sqlite3_bind_int(statement, 2, FloatRow);
                // Every float fits a double exactly, so the value read back is the one written.
                // NaN arrives in the file as NULL, which Decode turns back into NaN.
                sqlite3_bind_double(statement, 3, static_cast<double>(std::get<float>(value)));
            }
        }
        if (!Step(statement, error)) {
            return rollback();
        }
    }
    // The commit count goes into the same transaction as the rows, so the two cannot disagree
    // after a crash.
    if (!WriteMeta(error) || !Execute("COMMIT", error)) {
        return rollback();
    }
    return true;
}

// Writes bytes that are already sealed. Commit uses it for new values and, after a clear, for
// those kept in _sealedUnopened, which need no device key for that.
bool PreferenceStore::WriteSealedRow(const std::string& key, const std::vector<uint8_t>& sealed,
                                     std::string& error) {
    sqlite3_stmt* statement = _upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, SealedRow);
    sqlite3_bind_blob64(statement, 3, sealed.data(), sealed.size(), SQLITE_STATIC);
    return Step(statement, error);
}

void PreferenceStore::ForgetSealedUnopened(std::string_view key) {
    if (auto it = _sealedUnopened.find(key); it != _sealedUnopened.end()) {
        _sealedUnopened.erase(it);
    }
}

bool PreferenceStore::Step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    // Reset on failure too, because a statement left in mid-run could hold the transaction open
    // and could not be bound again. Clearing the bindings lets go of the callers' memory.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

// The commit count and its time travel with the rows, so a backup or a lost log can be told apart.
bool PreferenceStore::WriteMeta(std::string& error) {
    // Writes the next count while _generation still has the old one: at 41 the file gets 42, and
    // AfterCommit raises the member once COMMIT has succeeded. After a rollback both are still 41.
    const std::pair<const char*, int64_t> meta[] = {{"generation", _generation + 1},
                                                    {"saved", DateTime::Now().Ticks()}};
    for (const auto& [name, value] : meta) {
        sqlite3_bind_text(_setMeta.get(), 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_int64(_setMeta.get(), 2, value);
        if (!Step(_setMeta.get(), error)) {
            return false;
        }
    }
    return true;
}

// Must run only after a successful COMMIT. As the marker follows the commit, it can fall behind
// the file when the process dies in between, but it gets ahead only when the file has lost
// commits.
void PreferenceStore::AfterCommit() {
    ++_generation;
    _savedAt = DateTime::Now();
    WriteMarker();
}

void PreferenceStore::WriteMarker() {
    if (_marker < 0) {
        return;
    }
    char text[MarkerBytes + 1];
    // The padding to 20 digits keeps the length constant, so each write at offset 0 covers the one
    // before it and the file needs no truncating.
    std::snprintf(text, sizeof text, "%020lld %020lld\n", static_cast<long long>(_generation),
                  static_cast<long long>(_savedAt.Ticks()));
    // Not synced: it only has to keep up with commits that are not synced either.
    if (::pwrite(_marker, text, MarkerBytes, 0) != static_cast<ssize_t>(MarkerBytes)) {
        ::close(_marker);
        // No more markers are written until OpenCompanions opens the file again. A count that
        // falls behind the store's raises no alarm at the next start.
        _marker = -1;
    }
}

// ---- Background work

void PreferenceStore::ReportBackground() {
    if (!_worker) {
        return;
    }
    // Takes over what the worker finished since the last call, so that logging, the list of
    // backups and healing happen on the thread that uses the store.
    StoreWorker::Report report = _worker->TakeReport();
    for (const std::string& error : report.errors) {
        Log::ErrorFormat("PreferenceStore: {0}", error);
    }
    for (const StoreBackups::Entry& made : report.made) {
        _backups.Add(made);
        Log::DebugFormat("PreferenceStore: backup {0}", made.file.filename().string());
    }
    // The result of the check OpenFile left to the worker for a large file. Heal destroys the
    // worker, which is fine here because the report is a local copy.
    if (report.checked && *report.checked != "ok" && _db != nullptr) {
        Heal("quick_check: " + *report.checked, HealFrom::ReadableRows);
    }
}

void PreferenceStore::WaitForBackground() {
    if (_worker) {
        _worker->WaitIdle();
    }
    ReportBackground();
}

std::optional<StoreBackups::Entry> PreferenceStore::BackUpNow(StoreBackups::Kind kind, std::string& error) {
    // Flushed first, so that the backup contains the changes made up to this call.
    if (_db == nullptr || !Flush()) {
        error = _saveError.empty() ? std::string("the store is not kept in a file") : _saveError;
        return std::nullopt;
    }
    // A backup the worker is making finishes first: they share the folder.
    WaitForBackground();
    std::vector<StoreBackups::Entry> made;
    // Runs on the calling thread over the store's own connection, so the call lasts as long as the
    // copying. An empty string means success.
    error = StoreBackups::Make(_db, _backups.Dir(), {kind}, DateTime::Now(), made);
    if (!error.empty() || made.empty()) {
        if (error.empty()) {
            error = "no backup was made";
        }
        Log::ErrorFormat("PreferenceStore: {0}", error);
        return std::nullopt;
    }
    _backups.Add(made.front());
    Log::DebugFormat("PreferenceStore: backup {0}", made.front().file.filename().string());
    return made.front();
}

// ---- Healing

bool PreferenceStore::Salvage(std::vector<RawRow>& rows) {
    // Reads past what the header promises instead of refusing a file that was cut short; nothing is written
    // through this connection.
    std::string ignored;
    Execute("PRAGMA writable_schema=ON", ignored);
    // Collects rows until the end, or until it meets a key the first scan already has. False means
    // that SQLite stopped with an error; the rows read up to then are kept.
    auto scan = [&](const char* sql, const std::string* after) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &raw, nullptr) != SQLITE_OK) {
            return false;
        }
        Statement statement(raw);
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            std::string key = Column(raw, 0);
            if (after != nullptr && key <= *after) {
                return true;
            }
            // Column values die with the next step, so both are duplicated. The copies belong to
            // rows, and Heal has to release them with sqlite3_value_free.
            rows.push_back({std::move(key), sqlite3_value_dup(sqlite3_column_value(raw, 1)),
                            sqlite3_value_dup(sqlite3_column_value(raw, 2))});
        }
        return rc == SQLITE_DONE;
    };
    if (scan("SELECT key, type, value FROM prefs ORDER BY key", nullptr)) {
        return true;
    }
    // From the other end too: a damaged page in the middle loses only the rows on it.
    const std::string last = rows.empty() ? std::string() : rows.back().key;
    // With rows a to f and damage at c and d, the first scan yields a and b and this one f and e.
    // The last key is held as a copy because rows grows during the scan, which can move its
    // elements.
    scan("SELECT key, type, value FROM prefs ORDER BY key DESC", rows.empty() ? nullptr : &last);
    // False even if the second scan got through, since the first one broke off; Heal then looks
    // for a backup to fill possible gaps.
    return false;
}

bool PreferenceStore::MoveDamagedFiles(const std::string& reason, std::filesystem::path& keptAs) {
    // Must come after salvaging, which needs the connection. It is closed here so that SQLite does
    // not go on writing to the files under their new names.
    CloseDatabase();
    const std::filesystem::path file = File();
    std::filesystem::path target;
    std::error_code ec;
    // The name carries the time in seconds; a second file in the same second gets "-1" at the end,
    // the next one "-2", so an earlier damaged file is not replaced.
    for (int n = 0; n < 1000; ++n) {
        target = file;
        target += ".damaged-" + std::to_string(std::time(nullptr)) + (n > 0 ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(target, ec)) {
            break;
        }
    }
    std::filesystem::path wal = file;
    wal += "-wal";
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::path walTarget = target;
    walTarget += "-wal";
    // The main file goes first: if it cannot be moved, the log still lies beside it and nothing
    // has changed on disk.
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::ErrorFormat(
            "PreferenceStore: {0} is damaged ({1}) and cannot be moved aside: {2}; preferences are kept in "
            "memory only",
            file.string(), reason, ec.message());
        return false;
    }
    // The log takes the matching name, so SQLite finds it when the kept copy is opened, and the
    // fresh database does not meet an old log. An error is ignored because there may be no log.
    // The shared-memory file is only an index that SQLite rebuilds.
    std::filesystem::rename(wal, walTarget, ec);
    std::filesystem::remove(shm, ec);
    keptAs = target;
    return true;
}

// Fills the fresh file in one transaction, so it ends up with everything or with no rows. The new
// count starts from the highest one known: with 117 in the old file, 120 in the marker and 118 in
// the backup, _generation becomes 120 and the file is written as 121.
bool PreferenceStore::WriteHealedFile(const std::vector<RawRow>& rows,
                                      const std::optional<StoreBackups::Entry>& backup, std::string& error) {
    if (backup) {
        sqlite3_stmt* raw = nullptr;
        // SQLite does not attach or detach inside a transaction, so this comes before BEGIN and
        // the DETACH after the COMMIT or ROLLBACK. The path is bound as a parameter, so quotes in
        // it need no escaping.
        sqlite3_prepare_v2(_db, "ATTACH DATABASE ?1 AS restored", -1, &raw, nullptr);
        Statement attach(raw);
        sqlite3_bind_text(raw, 1, backup->file.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(raw) != SQLITE_DONE) {
            error = std::string("unable to read the backup: ") + sqlite3_errmsg(_db);
            return false;
        }
    }
    // Beyond every commit count the old file, its marker or the backup had.
    _generation = std::max({_generation, ReadMarker(_dataDir / MarkerName), backup ? backup->generation : 0});
    // The backup goes in first and the salvaged rows are then upserted over it, so for a key in
    // both the value from the damaged file wins.
    bool ok =
        Execute("BEGIN IMMEDIATE", error) &&
        (!backup ||
         Execute("INSERT INTO prefs (key, type, value) SELECT key, type, value FROM restored.prefs", error));
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        sqlite3_stmt* upsert = _upsert.get();
        sqlite3_bind_text(upsert, 1, rows[i].key.data(), static_cast<int>(rows[i].key.size()), SQLITE_STATIC);
        // Type and value are bound as they were read, without decoding, so sealed rows move over
        // unopened and no device key is needed.
        sqlite3_bind_value(upsert, 2, rows[i].type);
        sqlite3_bind_value(upsert, 3, rows[i].value);
        ok = Step(upsert, error);
    }
    ok = ok && WriteMeta(error) && Execute("COMMIT", error);
    if (ok) {
        AfterCommit();
    } else {
        std::string ignored;
        Execute("ROLLBACK", ignored);
    }
    if (backup) {
        std::string ignored;
        Execute("DETACH DATABASE restored", ignored);
    }
    return ok;
}

// Replaces the store file: salvage what is asked for, fetch a backup if rows may be missing, move
// the old file aside, write a fresh one and note the outcome in _recovery. Unflushed changes
// survive in _changed. Callers must have finalized their own statements and must look at _db
// again, as it is null when no fresh file could be written.
void PreferenceStore::Heal(const std::string& reason, HealFrom from) {
    // Its connection holds the file that is moved aside.
    _worker.reset();
    std::vector<RawRow> rows;
    // True only if every row could be read. When the caller asks for a backup, nothing is
    // salvaged, rows stays empty and a backup is looked up.
    const bool complete = from == HealFrom::ReadableRows && _db != nullptr && Salvage(rows);
    StoreRecovery recovery;
    recovery.reason = reason;
    recovery.salvagedRows = rows.size();
    std::optional<StoreBackups::Entry> backup;
    if (!complete) {
        backup = _backups.NewestGood();
    }
    // Kept now, because opening and filling the fresh file overwrite _savedAt.
    const DateTime wasSaved = _savedAt;
    std::set<std::string, std::less<>> pending = std::move(_changed);
    bool healed = MoveDamagedFiles(reason, recovery.keptAs);
    std::string error;
    if (healed) {
        healed = OpenDatabase(error, false) == OpenResult::Ok && WriteHealedFile(rows, backup, error);
        if (!healed) {
            Log::ErrorFormat(
                "PreferenceStore: unable to write a fresh {0}: {1}; preferences are kept in memory only",
                File().string(), error);
            CloseDatabase();
        }
    }
    for (RawRow& row : rows) {
        // Kept in memory for this run when no healed file could take them.
        if (!healed && _cache.find(row.key) == _cache.end()) {
            Entry entry;
            entry.value = Decode(row.key, row.type, row.value);
            _cache.emplace(row.key, std::move(entry));
        }
        // The copies made by Salvage are released here on every path, whether the healing worked
        // or not.
        sqlite3_value_free(row.type);
        sqlite3_value_free(row.value);
    }
    // What this run changed is written over whatever was restored.
    _changed = std::move(pending);
    if (!healed) {
        SaveFailed("the store file " + File().string() + " is damaged and cannot be replaced");
        _complete = true;
        return;
    }
    // Keys read as absent or unreadable may be there now.
    std::erase_if(_cache, [](const auto& item) { return !item.second.value; });
    _complete = false;

    using Outcome = StoreRecovery::Outcome;
    // Tested first, because a restore from a newer backup has no salvaged rows and would otherwise
    // be taken for Restored. A file that was read to its end counts as Repaired even if it had no
    // rows.
    if (from == HealFrom::NewerBackup) {
        recovery.outcome = Outcome::LatestLost;
    } else if (complete) {
        recovery.outcome = Outcome::Repaired;
    } else if (!rows.empty()) {
        recovery.outcome = Outcome::Salvaged;
    } else {
        recovery.outcome = backup ? Outcome::Restored : Outcome::Lost;
    }
    // The time the restored progress dates from: that of the backup if one was used, that of the
    // old file if all its rows were read, and otherwise MinValue for unknown.
    recovery.restoredFrom = backup ? backup->saved : (complete ? wasSaved : DateTime::MinValue);
    const std::string file = File().string();
    const std::string kept = recovery.keptAs.string();
    switch (recovery.outcome) {
        case Outcome::Repaired:
            Log::ErrorFormat(
                "PreferenceStore: {0} is damaged ({1}); it was kept as {2}, and every value was read "
                "back into a fresh store",
                file, reason, kept);
            break;
        case Outcome::Salvaged:
            Log::ErrorFormat(
                "PreferenceStore: {0} is damaged ({1}); it was kept as {2}; {3} values were read back{4}",
                file, reason, kept, rows.size(),
                backup ? ", the others restored from the backup of " + When(backup->saved)
                       : std::string(", the others are lost (there is no backup)"));
            break;
        case Outcome::Restored:
            Log::ErrorFormat(
                "PreferenceStore: {0} is damaged ({1}); it was kept as {2} and the backup of {3} was "
                "restored",
                file, reason, kept, When(backup->saved));
            break;
        case Outcome::LatestLost:
            Log::ErrorFormat(
                "PreferenceStore: {0} lost its latest changes ({1}); it was kept as {2} and the "
                "newer backup of {3} was restored",
                file, reason, kept, When(backup->saved));
            break;
        case Outcome::Lost:
            Log::ErrorFormat(
                "PreferenceStore: {0} is damaged ({1}); it was kept as {2} and a fresh store was started",
                file, reason, kept);
            break;
    }
    // Set only after a successful heal. OpenFile tests it to skip its remaining checks of a file
    // that has just been rebuilt.
    _recovery = std::move(recovery);
}

// The file opened whole but is behind its marker: its latest commits are gone (the write-ahead log was
// removed, or the machine lost power). A backup newer than what is left takes its place.
void PreferenceStore::CheckLatestCommit(int64_t marked) {
    const std::string reason =
        "its last commit is " + std::to_string(_generation) + " of " + std::to_string(marked);
    std::optional<StoreBackups::Entry> backup = _backups.NewestGood();
    // With 117 in the file and 120 in the marker, a backup at 119 is worth restoring, while one at
    // 115 would lose more than it brings back, so the file is kept.
    if (backup && backup->generation > _generation) {
        Heal(reason, HealFrom::NewerBackup);
        return;
    }
    StoreRecovery recovery;
    recovery.outcome = StoreRecovery::Outcome::LatestLost;
    recovery.reason = reason;
    recovery.restoredFrom = _savedAt;
    Log::ErrorFormat("PreferenceStore: {0} lost its latest changes ({1}); the progress is as saved at {2}",
                     File().string(), reason, When(_savedAt));
    _recovery = std::move(recovery);
    // Brings the marker back down to the file's own count, so that the next start does not report
    // the same loss again.
    WriteMarker();
}

}  // namespace Engine
