#include "engine/prefs/PreferenceStore.h"

#include "engine/base/Log.h"
#include "engine/device/PrivateFile.h"
#include "engine/prefs/DeviceKey.h"
#include "engine/prefs/IdentityKeyWrapper.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace Engine {

namespace {

const char* const DatabaseName = "prefs.db";
const char* const DeviceKeyName = "device.key";

// Stored row types. A sealed row's plain text starts with the tag of the value type it holds.
enum RowType : int { TextRow = 1, IntRow = 2, FloatRow = 3, SealedRow = 4 };

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// std::string gives no way to reach its old buffers; wiping the current one (full capacity) is what it
// allows.
void WipeString(std::string& text) {
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

void WipeValue(std::variant<std::string, int32_t, float>& value) {
    if (auto* text = std::get_if<std::string>(&value)) {
        WipeString(*text);
    }
}

std::string EncodeSealedPayload(const std::variant<std::string, int32_t, float>& value) {
    std::string payload;
    if (const auto* text = std::get_if<std::string>(&value)) {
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

}  // namespace

void PreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    CloseDatabase();
    for (auto& [key, value] : _values) {
        if (IsSecretKey(key)) {
            WipeValue(value);
        }
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory(SecretKeyNames secretKeys) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->_secretKeys = std::move(secretKeys);
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       Options options) {
    std::unique_ptr<PreferenceStore> store = OpenInMemory(std::move(options.secretKeys));
    std::unique_ptr<IKeyWrapper> keyWrapper = std::move(options.keyWrapper);
    if (!keyWrapper) {
        keyWrapper = std::make_unique<IdentityKeyWrapper>();
    }
    const std::filesystem::path file = dataDir / DatabaseName;
    std::string error;
    if (!PrivateFile::CreateDirectories(dataDir, error)) {
        Log::ErrorFormat("PreferenceStore: unable to open {0}: {1}; preferences are kept in memory only",
                         file.string(), error);
        return store;
    }

    OpenResult result = store->OpenDatabase(file, error);
    if (result == OpenResult::Ok) {
        store->_deviceKey = DeviceKey::LoadOrCreate(dataDir / DeviceKeyName, *keyWrapper);
        result = store->LoadRows(error);
    }
    if (result == OpenResult::Damaged) {
        // Keep the damaged file for inspection, start a fresh one, and write back whatever could be read.
        if (!store->MoveDamagedFiles(file, error)) {
            store->_changed.clear();
            return store;
        }
        for (const auto& [key, value] : store->_values) {
            store->_changed.insert(key);
        }
        store->_unreadable.clear();
        result = store->OpenDatabase(file, error);
        if (result == OpenResult::Ok && !store->_deviceKey) {
            store->_deviceKey = DeviceKey::LoadOrCreate(dataDir / DeviceKeyName, *keyWrapper);
        }
    }
    if (result != OpenResult::Ok) {
        store->CloseDatabase();
        Log::ErrorFormat("PreferenceStore: unable to open {0}: {1}; preferences are kept in memory only",
                         file.string(), error);
    }
    store->_secretsUnreadable =
        !store->_sealedUnopened.empty() || (store->IsPersistent() && !store->_deviceKey);
    return store;
}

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

PreferenceStore::OpenResult PreferenceStore::OpenDatabase(const std::filesystem::path& file,
                                                          std::string& error) {
    int rc = sqlite3_open_v2(file.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        error = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        OpenResult result = IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
        CloseDatabase();
        return result;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(_db, 1);
    // The store holds the player's progress; the WAL and shared-memory files take the same mode.
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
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
                           file.string(), mode != nullptr ? mode : "?");
    }
    journal.reset();

    // In WAL mode, synchronous=NORMAL writes each commit to the WAL file before COMMIT returns and syncs only
    // at checkpoints: a commit survives the process being killed (the data is in the OS page cache); only a
    // power loss can take back the last commits, never corrupt the file.
    // secure_delete overwrites the space of deleted and replaced values instead of leaving it in free pages.
    if (!Execute("PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;", error)) {
        CloseDatabase();
        return OpenResult::Failed;
    }
    char* message = nullptr;
    rc = sqlite3_exec(
        _db,
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
        " WITHOUT ROWID",
        nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    rc = sqlite3_prepare_v3(_db,
                            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                            " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    _upsert.reset(raw);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(_db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &raw,
                                nullptr);
        _delete.reset(raw);
    }
    if (rc != SQLITE_OK) {
        // A "prefs" table of another shape is not ours to write into.
        error = std::string("unexpected table layout: ") + sqlite3_errmsg(_db);
        CloseDatabase();
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

void PreferenceStore::CloseDatabase() {
    _upsert.reset();
    _delete.reset();
    if (_db != nullptr) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

PreferenceStore::OpenResult PreferenceStore::LoadRows(std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement select(raw);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyText == nullptr) {
            continue;
        }
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const int64_t type = sqlite3_column_int64(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        std::optional<Value> value;
        if (type == TextRow && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            value = Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        } else if (type == IntRow && storage == SQLITE_INTEGER) {
            const int64_t number = sqlite3_column_int64(row, 2);
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                value = Value(static_cast<int32_t>(number));
            }
        } else if (type == FloatRow && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            value = Value(static_cast<float>(sqlite3_column_double(row, 2)));
        } else if (type == FloatRow && storage == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            value = Value(std::numeric_limits<float>::quiet_NaN());
        } else if (type == SealedRow && storage == SQLITE_BLOB) {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(row, 2));
            std::vector<uint8_t> sealed(bytes, bytes + sqlite3_column_bytes(row, 2));
            if (!_deviceKey) {
                Log::ErrorFormat(
                    "PreferenceStore: the value of key \"{0}\" is sealed and no device key is usable; it "
                    "reads as "
                    "absent",
                    key);
                _unreadable.insert(key);
                _sealedUnopened.insert_or_assign(key, std::move(sealed));
                continue;
            }
            std::optional<std::string> payload = _deviceKey->Open(key, sealed);
            if (payload) {
                value = DecodeSealedPayload(*payload);
                WipeString(*payload);
            }
            if (!value) {
                Log::ErrorFormat(
                    "PreferenceStore: unable to open the sealed value of key \"{0}\" (changed, or sealed "
                    "under "
                    "another key); it reads as absent",
                    key);
                _unreadable.insert(key);
                _sealedUnopened.insert_or_assign(key, std::move(sealed));
                continue;
            }
        }
        if (!value) {
            Log::ErrorFormat(
                "PreferenceStore: the stored value of key \"{0}\" is not readable; it is ignored", key);
            _unreadable.insert(key);
            continue;
        }
        if (IsSecretKey(key) && type != SealedRow) {
            Log::WarningFormat(
                "PreferenceStore: key \"{0}\" was stored in the clear; it is sealed at the next flush", key);
            _changed.insert(key);
        }
        _values.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

bool PreferenceStore::MoveDamagedFiles(const std::filesystem::path& file, const std::string& reason) {
    CloseDatabase();
    std::filesystem::path target;
    std::error_code ec;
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
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::ErrorFormat(
            "PreferenceStore: {0} is damaged ({1}) and cannot be moved aside: {2}; preferences are "
            "kept in memory only",
            file.string(), reason, ec.message());
        // The damaged file stays where it is; a memory-only store never touches it.
        return false;
    }
    std::filesystem::rename(wal, walTarget, ec);
    std::filesystem::remove(shm, ec);
    Log::ErrorFormat(
        "PreferenceStore: {0} is damaged ({1}); it was kept as {2} and a fresh store was started",
        file.string(), reason, target.string());
    return true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&it->second)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<int32_t> PreferenceStore::GetInt(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<int32_t>(&it->second)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<float>(&it->second)) {
        return *number;
    }
    return std::nullopt;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Put(key, Value(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}

void PreferenceStore::Put(std::string_view key, Value value) {
    const bool secret = IsSecretKey(key);
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (secret) {
            WipeValue(it->second);
        }
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    if (_changed.find(key) == _changed.end()) {
        _changed.emplace(key);
    }
    if (auto unreadable = _unreadable.find(key); unreadable != _unreadable.end()) {
        _unreadable.erase(unreadable);
    }
    ForgetSealedUnopened(key);
    if (secret && IsPersistent() && !_deviceKey && _unsealedReported.insert(std::string(key)).second) {
        Log::ErrorFormat(
            "PreferenceStore: no usable device key; the value of key \"{0}\" is kept in memory only", key);
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        // A row that could not be read is still removed when the game deletes its key.
        if (auto unreadable = _unreadable.find(key); unreadable != _unreadable.end()) {
            _changed.insert(*unreadable);
            _unreadable.erase(unreadable);
        }
        ForgetSealedUnopened(key);
        return;
    }
    if (IsSecretKey(key)) {
        WipeValue(it->second);
    }
    _values.erase(it);
    if (_changed.find(key) == _changed.end()) {
        _changed.emplace(key);
    }
}

void PreferenceStore::DeleteAll() {
    for (auto& [key, value] : _values) {
        if (IsSecretKey(key)) {
            WipeValue(value);
        }
    }
    _values.clear();
    _changed.clear();
    _unreadable.clear();
    _clearPending = true;
}

void PreferenceStore::ForgetSealedUnopened(std::string_view key) {
    if (auto it = _sealedUnopened.find(key); it != _sealedUnopened.end()) {
        _sealedUnopened.erase(it);
    }
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

void PreferenceStore::Flush() {
    if (_batchDepth > 0) {
        return;
    }
    if (!IsPersistent()) {
        _changed.clear();
        _clearPending = false;
        return;
    }
    if (_changed.empty() && !_clearPending) {
        return;
    }
    std::string error;
    if (!WriteChanges(error)) {
        Log::ErrorFormat("PreferenceStore: unable to flush: {0}", error);
        return;
    }
    _changed.clear();
    _clearPending = false;
}

bool PreferenceStore::WriteSealedRow(const std::string& key, const std::vector<uint8_t>& sealed,
                                     std::string& error) {
    sqlite3_stmt* statement = _upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, SealedRow);
    sqlite3_bind_blob64(statement, 3, sealed.data(), sealed.size(), SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

bool PreferenceStore::WriteChanges(std::string& error) {
    if (!Execute("BEGIN IMMEDIATE", error)) {
        return false;
    }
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
    for (const std::string& key : _changed) {
        auto it = _values.find(key);
        sqlite3_stmt* statement = nullptr;
        if (it == _values.end()) {
            statement = _delete.get();
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else if (IsSecretKey(key)) {
            if (!_deviceKey) {
                // Never written in the clear: the value lives in memory only (reported when it was set).
                continue;
            }
            std::string payload = EncodeSealedPayload(it->second);
            const std::vector<uint8_t> sealed = _deviceKey->Seal(key, payload);
            WipeString(payload);
            if (!WriteSealedRow(key, sealed, error)) {
                return rollback();
            }
            continue;
        } else {
            statement = _upsert.get();
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const auto* text = std::get_if<std::string>(&it->second)) {
                sqlite3_bind_int(statement, 2, TextRow);
                sqlite3_bind_text64(statement, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
            } else if (const auto* number = std::get_if<int32_t>(&it->second)) {
                sqlite3_bind_int(statement, 2, IntRow);
                sqlite3_bind_int(statement, 3, *number);
            } else {
                sqlite3_bind_int(statement, 2, FloatRow);
                sqlite3_bind_double(statement, 3, static_cast<double>(std::get<float>(it->second)));
            }
        }
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(_db);
            return rollback();
        }
    }
    if (!Execute("COMMIT", error)) {
        return rollback();
    }
    return true;
}

}  // namespace Engine
