#pragma once
// The persistent key-value preference store (text, 32-bit integer and float values) on SQLite.
// Reads and writes go to an in-memory map at once; Flush() makes everything changed since the previous
// flush durable in one transaction, so a killed process loses exactly the unflushed changes and never
// leaves a half-written store. The keys the game names as secret are sealed under the device key before
// they reach the file. Main thread only (no locking).

#include "engine/prefs/IKeyWrapper.h"
#include "engine/prefs/SecretKeyNames.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class DeviceKey;

class PreferenceStore {
public:
    struct Options {
        // Sealed at rest, never written in the clear. Nothing is secret unless named here.
        SecretKeyNames secretKeys;
        // How <dataDir>/device.key (0600) holds the device key; null: the key itself.
        std::unique_ptr<IKeyWrapper> keyWrapper;
    };

    // Opens (creates) <dataDir>/prefs.db in WAL mode. A store that cannot be opened logs an error and works
    // in memory (the game keeps running).
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir, Options options = {});
    static std::unique_ptr<PreferenceStore> OpenInMemory(SecretKeyNames secretKeys = {});  // tests/tools

    bool IsSecretKey(std::string_view key) const { return _secretKeys.Contains(key); }

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A key holds one type; reading it as another type gives nullopt.
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);  // absent key: no-op (the game logs its own message)
    void DeleteAll();
    // Commit: everything set since the last flush becomes durable at once. A failed commit is logged and
    // retried by the next flush; nothing is dropped from memory. Inside a Batch it waits for the batch's end.
    void Flush();
    std::vector<std::string> Keys() const;  // sorted

    // A scope whose changes are committed together: flushes inside it wait for its end, where everything
    // set since the last flush is committed at once. Batches nest; the outermost one commits.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : _store(store) { ++_store._batchDepth; }
        ~Batch() {
            if (--_store._batchDepth == 0) {
                _store.Flush();
            }
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& _store;
    };

    // False when the store works in memory only (opened in memory, or the file could not be opened).
    bool IsPersistent() const { return _db != nullptr; }
    // False when secrets cannot be sealed (no usable device key): they are then kept in memory only.
    bool CanSealSecrets() const { return _deviceKey != nullptr; }
    // True when sealed values on disk could not be opened at start (the device key is missing, damaged,
    // refused or locked away): the player is told, and the rows stay until the key is back or the game
    // replaces them.
    bool SecretsUnreadable() const { return _secretsUnreadable; }

private:
    using Value = std::variant<std::string, int32_t, float>;
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    PreferenceStore();
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult OpenDatabase(const std::filesystem::path& file, std::string& error);
    OpenResult LoadRows(std::string& error);
    void CloseDatabase();
    bool MoveDamagedFiles(const std::filesystem::path& file, const std::string& reason);
    void Put(std::string_view key, Value value);
    bool WriteChanges(std::string& error);
    bool Execute(const char* sql, std::string& error);
    bool WriteSealedRow(const std::string& key, const std::vector<uint8_t>& sealed, std::string& error);
    void ForgetSealedUnopened(std::string_view key);

    std::map<std::string, Value, std::less<>> _values;
    // Keys set or deleted since the last successful flush.
    std::set<std::string, std::less<>> _changed;
    // DeleteAll ran since the last successful flush: the next one first empties the table.
    bool _clearPending = false;
    int _batchDepth = 0;
    // Keys whose stored row could not be read (damaged, or sealed under an unusable key): absent, but kept on
    // disk until the game deletes or replaces them.
    std::set<std::string, std::less<>> _unreadable;
    // Secret keys already reported as kept in memory only, so the log is not flooded every flush.
    std::set<std::string, std::less<>> _unsealedReported;
    // The sealed rows among _unreadable, kept as stored so a DeleteAll does not lose them.
    std::map<std::string, std::vector<uint8_t>, std::less<>> _sealedUnopened;
    SecretKeyNames _secretKeys;
    bool _secretsUnreadable = false;

    sqlite3* _db = nullptr;
    Statement _upsert;
    Statement _delete;
    std::unique_ptr<DeviceKey> _deviceKey;
};

}  // namespace Engine
