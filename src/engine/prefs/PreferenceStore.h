#pragma once
// The persistent key-value preference store (text, 32-bit integer and float values) on SQLite.
// Rows are read when first asked for and kept in memory; writes go to memory at once, and Flush() makes
// everything changed since the previous flush durable in one transaction, so a killed process loses exactly
// the unflushed changes and never leaves a half-written store. The keys the game names as secret are sealed
// under the device key before they reach the file.
//
// The file heals: it is checked when opened, rolling backups of it are kept (StoreBackups), and a damaged
// one is moved aside and replaced by what could be read from it, completed from the newest good backup
// (Recovery() says what happened). Checkpoints and backups run on a thread of their own (StoreWorker); all
// else is main thread only.

#include "engine/prefs/IKeyWrapper.h"
#include "engine/prefs/SecretKeyNames.h"
#include "engine/prefs/StoreBackups.h"
#include "engine/prefs/StoreRecovery.h"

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
struct sqlite3_value;

namespace Engine {

class DeviceKey;
class StoreWorker;

class PreferenceStore {
public:
    struct Options {
        // Sealed at rest, never written in the clear. Nothing is secret unless named here.
        SecretKeyNames secretKeys;
        // How <dataDir>/device.key (0600) holds the device key; null: the key itself.
        std::unique_ptr<IKeyWrapper> keyWrapper;
    };

    // Opens (creates) <dataDir>/prefs.db in WAL mode. A damaged file is healed (see Recovery()). A store
    // that cannot be opened logs an error and works in memory, not saved (IsSaved() says why); it keeps
    // trying to create its file while none exists.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir, Options options = {});
    // Tests and tools: memory only, by choice (it counts as saved).
    static std::unique_ptr<PreferenceStore> OpenInMemory(SecretKeyNames secretKeys = {});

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
    // Returns IsSaved().
    bool Flush();
    std::vector<std::string> Keys() const;  // sorted
    // The keys that start with `prefix`, sorted.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;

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

    // Whether everything set so far is on disk. When not, SaveError() says why: the last commit failed (a
    // full disk, a read-only file) or the file cannot be opened at all.
    bool IsSaved() const;
    const std::string& SaveError() const { return _saveError; }

    // What opening (or a later read) found wrong with the file and how it was healed; none while it is sound.
    const std::optional<StoreRecovery>& Recovery() const { return _recovery; }
    // The backups on disk, newest first.
    const std::vector<StoreBackups::Entry>& Backups() const { return _backups.Entries(); }
    // Waits for the checkpoints and backups asked for so far, and logs what they did.
    void WaitForBackground();
    // Commits what is pending and copies the file into a checked backup of `kind` at once (the frame waits
    // for it). None, with `error` saying why, when the store is not in a file or cannot be saved or copied.
    std::optional<StoreBackups::Entry> BackUpNow(StoreBackups::Kind kind, std::string& error);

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
    // A key as far as this run knows it: a value, known to be absent, or a stored row that cannot be read
    // (absent to the game, but kept on disk until the game deletes or replaces it).
    struct Entry {
        std::optional<Value> value;
        bool unreadable = false;
    };
    // A stored row as it is, for copying into a healed file.
    struct RawRow {
        std::string key;
        sqlite3_value* type = nullptr;
        sqlite3_value* value = nullptr;
    };
    enum class OpenResult { Ok, Damaged, Failed };

    explicit PreferenceStore(std::filesystem::path dataDir = {});
    void OpenFile(std::unique_ptr<IKeyWrapper> keyWrapper);
    void ReadSealedRows();
    OpenResult OpenDatabase(std::string& error, bool check);
    bool Prepare(bool readOnly, std::string& error);
    void CloseDatabase();
    void OpenCompanions();
    std::filesystem::path File() const;
    static int WalHook(void* self, sqlite3* db, const char* name, int frames);

    const Entry* Find(std::string_view key) const;
    Entry ReadRow(std::string_view key);
    void ReadRange(std::string_view from, std::string_view to);
    std::optional<Value> Decode(std::string_view key, sqlite3_value* type, sqlite3_value* stored);
    void Put(std::string_view key, Value value);

    // Healing: the file moved aside and a fresh one made of the rows that can still be read from it, over
    // the newest good backup; of the backup alone when nothing of the file is worth reading (empty), or when
    // the file is sound but older than the backup.
    enum class HealFrom { ReadableRows, Backup, NewerBackup };
    void Heal(const std::string& reason, HealFrom from);
    bool Salvage(std::vector<RawRow>& rows);
    bool MoveDamagedFiles(const std::string& reason, std::filesystem::path& keptAs);
    bool WriteHealedFile(const std::vector<RawRow>& rows, const std::optional<StoreBackups::Entry>& backup,
                         std::string& error);
    void CheckLatestCommit(int64_t marked);

    bool Commit(std::string& error);
    bool WriteSealedRow(const std::string& key, const std::vector<uint8_t>& sealed, std::string& error);
    void ForgetSealedUnopened(std::string_view key);
    bool WriteMeta(std::string& error);
    bool Step(sqlite3_stmt* statement, std::string& error);
    bool Execute(const char* sql, std::string& error);
    void SaveFailed(const std::string& error);
    void AfterCommit();
    void WriteMarker();
    void ReportBackground();
    StoreWorker& Worker();

    std::filesystem::path _dataDir;  // empty: memory only by choice
    // This run opened the file: it may reopen it (a file it never opened is never written over).
    bool _ownsFile = false;
    mutable std::map<std::string, Entry, std::less<>> _cache;
    // Every key is in _cache (a fresh file, a DeleteAll, a full read, or no file at all).
    mutable bool _complete = false;
    // Keys set or deleted since the last successful flush.
    mutable std::set<std::string, std::less<>> _changed;
    // DeleteAll ran since the last successful flush: the next one first empties the table.
    bool _clearPending = false;
    int _batchDepth = 0;
    // Secret keys already reported as kept in memory only, so the log is not flooded every flush.
    std::set<std::string, std::less<>> _unsealedReported;
    // Sealed rows that could not be opened, kept as stored so a DeleteAll does not lose them.
    std::map<std::string, std::vector<uint8_t>, std::less<>> _sealedUnopened;
    SecretKeyNames _secretKeys;
    bool _secretsUnreadable = false;

    std::string _saveError;
    std::optional<StoreRecovery> _recovery;
    // The commit count of the file (kept in its meta table) and of the marker file beside it, which is
    // written after every commit: a file behind its marker lost its latest commits.
    int64_t _generation = 0;
    DateTime _savedAt;
    int _marker = -1;
    StoreBackups _backups{{}};

    sqlite3* _db = nullptr;
    Statement _upsert;
    Statement _delete;
    Statement _select;
    Statement _setMeta;
    std::unique_ptr<DeviceKey> _deviceKey;
    std::unique_ptr<IKeyWrapper> _keyWrapper;
    std::unique_ptr<StoreWorker> _worker;
};

}  // namespace Engine
