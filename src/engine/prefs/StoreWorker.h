#pragma once
// The preference store's background thread, so that no frame waits for the disk beyond a commit: it moves
// the write-ahead log into the database (a passive checkpoint, which never blocks the main thread's
// commits), checks a large file once it is open, and makes the rolling backups, on a connection of its
// own. Started on first use; what it did is
// collected for the main thread, which logs it.

#include "engine/base/DateTime.h"
#include "engine/prefs/StoreBackups.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace Engine {

class StoreWorker {
public:
    explicit StoreWorker(std::filesystem::path database) : _database(std::move(database)) {}
    // Finishes a backup already asked for, then stops (a check or a checkpoint is cut short: closing the
    // store checkpoints anyway).
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    void Checkpoint();
    // PRAGMA quick_check on the whole file; the result comes with the next report.
    void Check();
    // A backup of each kind, into `dir`; a request while one runs is dropped (the next flush asks again).
    void Backup(std::filesystem::path dir, std::vector<StoreBackups::Kind> kinds, DateTime saved);
    bool BackupRunning() const;

    struct Report {
        std::vector<std::string> errors;
        std::vector<StoreBackups::Entry> made;
        bool backupFinished = false;
        std::optional<std::string> checked;  // "ok", or what quick_check found
    };
    // What was done since the last call.
    Report TakeReport();
    // Waits until the work asked for so far is done.
    void WaitIdle();

private:
    struct BackupJob {
        std::filesystem::path dir;
        std::vector<StoreBackups::Kind> kinds;
        DateTime saved;
    };

    void Start();
    void Run();
    bool Connect(std::string& error);

    std::filesystem::path _database;
    sqlite3* _db = nullptr;  // opened and closed by the worker thread; interrupted from the owner's
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    bool _checkpoint = false;
    bool _check = false;
    std::optional<BackupJob> _backup;
    bool _busy = false;
    bool _checking = false;
    bool _stop = false;
    Report _report;
    std::thread _thread;
};

}  // namespace Engine
