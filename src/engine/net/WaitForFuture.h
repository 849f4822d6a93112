#pragma once
// Lets a routine wait for a result computed on another thread (the chain library's operations return
// std::future) and continue with it on the main thread:
//
//   Dto::Transaction tx = co_await Engine::WaitForFuture{provider.SendWithMessage(...)};
//
// The future is polled once per frame in the routine phase; the routine resumes in the first frame (after the
// one it started waiting in) in which the result is there. A failure carried by the future is thrown again at
// the co_await, inside the routine, where a try block around it catches it. A routine stopped while it waits
// just drops the future: the work finishes on its own thread and its result is discarded.

#include "engine/routine/Routine.h"

#include <chrono>
#include <coroutine>
#include <future>
#include <utility>

namespace Engine {

template <class T>
class WaitForFuture {
public:
    explicit WaitForFuture(std::future<T> future) : _future(std::move(future)) {}
    WaitForFuture(const WaitForFuture&) = delete;
    WaitForFuture& operator=(const WaitForFuture&) = delete;

    // A future without a state is "ready": reading it throws std::future_error at the co_await.
    bool await_ready() const { return !_future.valid() || IsReady(_future); }
    void await_suspend(std::coroutine_handle<> handle) {
        const std::future<T>* future = &_future;
        WaitUntil{[future] { return IsReady(*future); }}.await_suspend(handle);
    }
    T await_resume() { return _future.get(); }

private:
    static bool IsReady(const std::future<T>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    std::future<T> _future;
};

template <class T>
WaitForFuture(std::future<T>) -> WaitForFuture<T>;

}  // namespace Engine
