#pragma once
// A few worker threads for a provider's blocking HTTP exchanges. Threads start as work arrives, up to
// the limit. The destructor lets queued work finish (so no started operation is lost) and joins.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace zorveksdk::provider {

class TaskPool {
public:
    explicit TaskPool(std::size_t maxThreads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Runs the function on a worker; its result or exception arrives through the future.
    template <class F>
    auto Submit(F&& function) -> std::future<std::invoke_result_t<std::decay_t<F>&>> {
        using Result = std::invoke_result_t<std::decay_t<F>&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<F>(function));
        auto future = task->get_future();
        Enqueue([task] { (*task)(); });
        return future;
    }

private:
    void Enqueue(std::function<void()> work);
    void Work();

    std::size_t _maxThreads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace zorveksdk::provider
