#include "zorveksdk/provider/TaskPool.h"

namespace zorveksdk::provider {

TaskPool::TaskPool(std::size_t maxThreads) : _maxThreads(maxThreads == 0 ? 1 : maxThreads) {}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) {
        thread.join();
    }
}

void TaskPool::Enqueue(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
    // Waiting threads that have not woken yet still count as idle, so each queued item gets one.
    if (_queue.size() > _idle && _threads.size() < _maxThreads) {
        _threads.emplace_back([this] { Work(); });
    }
    _wake.notify_one();
}

void TaskPool::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        if (!_queue.empty()) {
            auto work = std::move(_queue.front());
            _queue.pop_front();
            lock.unlock();
            // A packaged task stores its own exceptions, so nothing escapes here.
            work();
            lock.lock();
            continue;
        }
        if (_stopping) {
            return;
        }
        ++_idle;
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        --_idle;
    }
}

}  // namespace zorveksdk::provider
