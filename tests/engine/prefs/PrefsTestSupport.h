/*
 * Opens a preference database with its own SQLite connection, so that tests can run SQL, read
 * stored values or overwrite a sealed blob without going through PreferenceStore. It also builds
 * the options that tell a store which keys are secret and how its device key is wrapped.
 */
#pragma once
// Direct access to a store's SQLite file, for tests that damage or inspect what the store wrote, and the
// secret key names the engine's tests open their stores with.

#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Testing {

// Owns one connection for its lifetime and cannot be copied, since two owners would close it
// twice. Errors are not thrown: they show as false or as an empty result.
class RawDatabase {
public:
    // SQLite creates the database if the file does not exist, which lets a test lay out a table
    // before any store has run.
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &_db); }
    ~RawDatabase() { sqlite3_close(_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool Exec(const std::string& sql) {
        return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Returns the first column of the first row. An SQL error, no row and a NULL value all give an
    // empty string.
    std::string Text(const std::string& sql) {
        std::string result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            if (const auto* text = sqlite3_column_text(statement, 0)) {
                // The length is asked for after the text, so it fits the converted form, and text
                // with embedded NULs is kept whole.
                result.assign(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
            }
        }
        // Runs on every path, as sqlite3_close refuses to close while a statement is open;
        // finalizing a null statement does nothing.
        sqlite3_finalize(statement);
        return result;
    }

    // A missing row and an empty value both give an empty vector.
    std::vector<uint8_t> Blob(const std::string& key) {
        std::vector<uint8_t> result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
                result.assign(bytes, bytes + sqlite3_column_bytes(statement, 0));
            }
        }
        sqlite3_finalize(statement);
        return result;
    }

    bool SetBlob(const std::string& key, const std::vector<uint8_t>& blob) {
        sqlite3_stmt* statement = nullptr;
        bool ok = sqlite3_prepare_v2(_db, "UPDATE prefs SET value = ?1 WHERE key = ?2", -1, &statement,
                                     nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            // An UPDATE that matches no row also finishes with SQLITE_DONE, so the change count is
            // what proves that the key existed.
            ok = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(_db) == 1;
        }
        sqlite3_finalize(statement);
        return ok;
    }

private:
    sqlite3* _db = nullptr;
};

// A game's secrets as these tests name them: a password and key slots, and one prefix of per-account keys.
inline SecretKeyNames TestSecretKeys() {
    // The first list holds exact names, the second holds prefixes.
    return {{"wallet", "zrvWalletPK", "pkw1", "pkw2"}, {"account-key."}};
}

// Takes ownership of the wrapper; the default null leaves the key file unwrapped.
inline PreferenceStore::Options WithSecrets(std::unique_ptr<IKeyWrapper> keyWrapper = nullptr) {
    PreferenceStore::Options options;
    options.secretKeys = TestSecretKeys();
    options.keyWrapper = std::move(keyWrapper);
    return options;
}

}  // namespace Engine::Testing
