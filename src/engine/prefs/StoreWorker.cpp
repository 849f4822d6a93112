/*
 * Runs checkpoints, integrity checks and backups of one SQLite database on a single lazily started
 * thread. Callers set request flags or store a backup job under the mutex and wake the thread. Run
 * takes the requests, works with the mutex released, then adds the outcome to a report that
 * TakeReport hands over. The connection opens on the first pass with work and closes when the
 * thread ends.
 */
#include "engine/prefs/StoreWorker.h"

#include <sqlite3.h>

namespace Engine {

StoreWorker::~StoreWorker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _check = _checkpoint = false;
        // The worker clears this flag under the same mutex before it goes on to a checkpoint or
        // backup, so the interrupt is aimed at the check alone.
        if (_checking) {
            sqlite3_interrupt(_db);
        }
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

// Call with _mutex held: it guards _thread against two first requests at once, and the new thread
// waits in Run until the caller lets go.
void StoreWorker::Start() {
    if (!_thread.joinable()) {
        _thread = std::thread([this] { Run(); });
    }
}

void StoreWorker::Checkpoint() {
    {
        std::lock_guard lock(_mutex);
        _checkpoint = true;
        Start();
    }
    _wake.notify_all();
}

void StoreWorker::Check() {
    {
        std::lock_guard lock(_mutex);
        _check = true;
        Start();
    }
    _wake.notify_all();
}

void StoreWorker::Backup(std::filesystem::path dir, std::vector<StoreBackups::Kind> kinds, DateTime saved) {
    {
        std::lock_guard lock(_mutex);
        if (_backup) {
            return;
        }
        _backup = BackupJob{std::move(dir), std::move(kinds), saved};
        Start();
    }
    _wake.notify_all();
}

bool StoreWorker::BackupRunning() const {
    std::lock_guard lock(_mutex);
    return _backup.has_value();
}

StoreWorker::Report StoreWorker::TakeReport() {
    std::lock_guard lock(_mutex);
    Report report = std::move(_report);
    // Moving leaves backupFinished set and the moved-from optional engaged, so without this reset
    // the next report would repeat them.
    _report = {};
    return report;
}

void StoreWorker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_busy && !_checkpoint && !_check && !_backup; });
}

bool StoreWorker::Connect(std::string& error) {
    if (_db != nullptr) {
        return true;
    }
    if (sqlite3_open_v2(_database.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite normally leaves a handle even when opening fails; it carries the message and must
        // still be closed. The null set afterwards lets the next pass try again.
        error = std::string("unable to open the store for background work: ") + sqlite3_errmsg(_db);
        sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    // The main thread's commits come first; this connection only ever waits a little.
    sqlite3_busy_timeout(_db, 50);
    return true;
}

void StoreWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || _checkpoint || _check || _backup; });
        // A stop request alone ends the loop; with a backup still queued the pass runs first and
        // the loop ends on the next turn.
        if (!_checkpoint && !_check && !_backup) {
            break;
        }
        const bool checkpoint = _checkpoint;
        const bool check = _check;
        // Cleared before the work starts, so a request arriving meanwhile earns another pass,
        // while several made before this point merge into one.
        _checkpoint = _check = false;
        // Copied, not moved: _backup stays set until the job is over, which keeps BackupRunning
        // true, WaitIdle waiting and further requests dropped.
        std::optional<BackupJob> job = _backup;
        _busy = true;
        lock.unlock();

        std::string error;
        std::optional<std::string> checked;
        std::vector<StoreBackups::Entry> made;
        if (Connect(error)) {
            if (check) {
                {
                    std::lock_guard checking(_mutex);
                    _checking = !_stop;
                }
                if (_checking) {
                    checked = StoreBackups::QuickCheck(_db);
                }
                std::lock_guard checking(_mutex);
                _checking = false;
                // Cut short by the owner going away: it found nothing.
                if (_stop) {
                    checked.reset();
                }
            }
            if (checkpoint) {
                // Passive: copies what no reader still needs and never waits for the writer.
                const int rc =
                    sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                    error = std::string("checkpoint failed: ") + sqlite3_errmsg(_db);
                }
            }
            if (job && error.empty()) {
                error = StoreBackups::Make(_db, job->dir, job->kinds, job->saved, made);
            }
        }

        lock.lock();
        if (!error.empty()) {
            _report.errors.push_back(std::move(error));
        }
        _report.made.insert(_report.made.end(), made.begin(), made.end());
        if (checked) {
            _report.checked = std::move(checked);
        }
        if (job) {
            // Marks the end of the attempt, not success: it is also set when connecting or the
            // checkpoint failed and no copy was tried.
            _report.backupFinished = true;
            _backup.reset();
        }
        _busy = false;
        _idle.notify_all();
    }
    lock.unlock();
    sqlite3_close(_db);
    _db = nullptr;
    std::lock_guard relock(_mutex);
    _busy = false;
    _idle.notify_all();
}

}  // namespace Engine
