#pragma once
// Routines: C++20 coroutines that the runtime resumes once per frame on the main thread.
//
//   Engine::Routine SavingCo(float interval) {
//       while (true) { SaveData(); co_await Engine::WaitForSeconds{interval}; }
//   }
//   RoutineHandle h = scheduler.Start(SavingCo(2.0f));   // first step runs at once
//
// A routine may await another routine (it resumes when that one ends), a number of seconds of game time,
// the next frame, or a condition polled once per frame (for results that arrive from other threads).

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class RoutineScheduler;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a child: its first step at once, the caller resumes after its end.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// Resumes on the first frame whose game time is at or after now + seconds (never in the same frame).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// A started routine; Stop() ends it and destroys its frame. Empty handles are harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& other) const { return _state == other._state; }
    const void* Owner() const;

private:
    std::shared_ptr<RoutineState> _state;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine: its first step runs at once. `owner` tags it so StopAllOf(owner) can end it.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    void StopAllOf(const void* owner);
    void StopAll();
    // The routine phase of a frame: resumes every routine whose wait is over.
    void Tick(double now, long long frame);
    size_t RunningCount() const;

    // Set by the runtime before each phase; awaitables read the time and frame through it.
    double Now() const { return _now; }
    long long Frame() const { return _frame; }
    void SetClock(double now, long long frame) {
        _now = now;
        _frame = frame;
    }

private:
    friend struct RoutineState;
    void Resume(const std::shared_ptr<RoutineState>& state);

    std::vector<std::shared_ptr<RoutineState>> _routines;
    double _now = 0;
    long long _frame = 0;
};

}  // namespace Engine
