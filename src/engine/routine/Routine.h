#pragma once
// Routines: C++20 coroutines that the runtime resumes once per frame on the main thread.
//
//   Engine::Routine<> SavingCo(float interval) {
//       while (true) { SaveData(); co_await Engine::WaitForSeconds{interval}; }
//   }
//   Engine::Routine<int> CountCo() { co_await Engine::NextFrame{}; co_return 3; }
//   RoutineHandle h = scheduler.Start(SavingCo(2.0f));   // first step runs at once
//
// A routine may await another routine (it resumes when that one ends, with its result), a number of seconds
// of game time, the next frame, or a condition polled once per frame (for results from other threads).
// WaitForAny.h adds any-of waits and timeouts.
//
// A handle owns its routine: destroying or reassigning it stops the routine (destroying its frame) unless
// Detach() let it go first. A detached routine runs to its end, or until its owner stops it.
//
// An exception that escapes a routine is logged and ends that routine only; a routine that awaits a
// Routine<> goes on after it. A Routine<T> that ends so has no value: the exception is thrown again at the
// awaiter's co_await instead (and logged where nobody catches it).
//
// GCC 12 destroys braced temporaries (aggregates, lambdas) of a co_await expression twice: write
// `co_await F(args)` with named lambdas and aggregates, never `co_await F([x] {...})` or `co_await A{b}`
// where A or its members need destroying.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

template <class T = void>
class Routine;
class RoutineScheduler;
struct RoutineState;

namespace RoutineDetail {

struct PromiseBase {
    std::coroutine_handle<> continuation;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            return Finish(h.promise().continuation);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    // Where a routine goes at its end: back to its awaiter, or the scheduler notes that it finished.
    static std::coroutine_handle<> Finish(std::coroutine_handle<> continuation) noexcept;
    // The current routine now runs `child` (awaited by it); returns it to resume.
    static std::coroutine_handle<> Enter(std::coroutine_handle<> child) noexcept;
    static void LogException();
};

template <class T>
struct Promise : PromiseBase {
    static_assert(!std::is_reference_v<T>, "a routine returns a value, not a reference");
    std::optional<T> value;
    std::exception_ptr error;

    Routine<T> get_return_object() noexcept;
    void return_value(T result) { value.emplace(std::move(result)); }
    void unhandled_exception() {
        if (continuation) {
            error = std::current_exception();
        } else {
            LogException();
        }
    }
    T Take() {
        if (error) {
            std::rethrow_exception(std::exchange(error, {}));
        }
        if (!value) {
            throw std::logic_error("a routine's result was read twice");
        }
        T result = std::move(*value);
        value.reset();
        return result;
    }
};

template <>
struct Promise<void> : PromiseBase {
    Routine<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void unhandled_exception() { LogException(); }
    void Take() noexcept {}
};

}  // namespace RoutineDetail

// A routine not yet started: it owns its frame until it is started or awaited to its end.
template <class T>
class [[nodiscard]] Routine {
public:
    using promise_type = RoutineDetail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) noexcept : _handle(h) {}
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
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return RoutineDetail::PromiseBase::Enter(child);
        }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) {
                if (!child) {
                    throw std::logic_error("an empty routine was awaited for its result");
                }
                return child.promise().Take();
            }
        }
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

template <class T>
Routine<T> RoutineDetail::Promise<T>::get_return_object() noexcept {
    return Routine<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Routine<void> RoutineDetail::Promise<void>::get_return_object() noexcept {
    return Routine<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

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
// Not an aggregate, so `co_await WaitUntil{...}` is safe from the GCC 12 fault above.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// A started routine. Destroying or reassigning the handle stops it, as Stop() does: it ends and its frame
// is destroyed. Empty handles are harmless.
class [[nodiscard]] RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    RoutineHandle(RoutineHandle&& other) noexcept = default;
    RoutineHandle& operator=(RoutineHandle&& other) noexcept {
        if (this != &other) {
            Stop();
            _state = std::move(other._state);
        }
        return *this;
    }
    RoutineHandle(const RoutineHandle&) = delete;
    RoutineHandle& operator=(const RoutineHandle&) = delete;
    ~RoutineHandle() { Stop(); }

    bool IsRunning() const;
    void Stop();
    // Lets the routine run on without this handle (to its end, or until its owner stops it); the handle
    // is empty afterwards.
    void Detach() { _state.reset(); }
    explicit operator bool() const { return IsRunning(); }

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
    // A started Routine<T>'s result is dropped; await it from another routine to read it.
    template <class T>
    RoutineHandle Start(Routine<T> routine, const void* owner = nullptr) {
        return StartFrame(routine.Release(), owner);
    }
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
    friend class RoutineSignal;
    RoutineHandle StartFrame(std::coroutine_handle<> frame, const void* owner);
    void Resume(const std::shared_ptr<RoutineState>& state);

    std::vector<std::shared_ptr<RoutineState>> _routines;
    double _now = 0;
    long long _frame = 0;
};

// A one-shot wake-up for the routine that awaits it, fired by another routine (WaitForAny's children).
// The waiter resumes right after the step of the routine that fired, in the same frame.
class RoutineSignal {
public:
    bool Fired() const { return _fired; }
    void Fire();

    bool await_ready() const noexcept { return _fired; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}

private:
    bool _fired = false;
    std::weak_ptr<RoutineState> _waiter;
};

namespace RoutineDetail {
// The scheduler and owner of the routine that is running now (abort outside a routine: misuse).
RoutineScheduler& CurrentScheduler(const char* what);
const void* CurrentOwner();
}  // namespace RoutineDetail

}  // namespace Engine
