/*
 * Runs coroutines step by step for a scheduler. While a step runs, Resume publishes the routine's
 * RoutineState in the thread-local g_current, and the awaitables record there what the routine
 * waits for and which frame to continue. Tick later tests those waits and resumes the routines
 * that are ready; a routine waiting for a signal is instead woken by the one that fires it. An
 * awaited child shares its root's state, so one entry stands for the whole chain of awaits.
 */
#include "engine/routine/Routine.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Engine {

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    enum class Wait { None, Time, Frame, Until, Signal };

    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    // The frame to resume next: it differs from root while an awaited child is the one suspended.
    std::coroutine_handle<> current;
    Wait wait = Wait::None;
    double resumeAt = 0;
    // Tick passes over the routine until the frame number exceeds this, so a wait begun in frame
    // 10 ends in frame 11 at the earliest.
    long long suspendFrame = 0;
    std::function<bool()> until;
    // A routine woken by this one's step (its signal fired); it resumes as soon as the step ends.
    std::shared_ptr<RoutineState> wakeAfterStep;
    const void* owner = nullptr;
    bool finished = false;
    bool stopped = false;
    bool resuming = false;

    ~RoutineState() { DestroyFrame(); }

    void DestroyFrame() {
        if (root) {
            // root is cleared before the destroy, so destructors in the frame that lead back here
            // find nothing left to destroy.
            auto h = std::exchange(root, {});
            h.destroy();
        }
    }
};

namespace {

// Null whenever no routine is being stepped on this thread.
thread_local RoutineState* g_current = nullptr;

RoutineState& CurrentState(const char* what) {
    if (g_current == nullptr) {
        std::fprintf(stderr, "%s awaited outside a routine started by the scheduler\n", what);
        std::abort();
    }
    return *g_current;
}

// The running routine waits at `h` for `wait`; returns its state for the wait's details.
RoutineState& Suspend(const char* what, std::coroutine_handle<> h, RoutineState::Wait wait) {
    RoutineState& state = CurrentState(what);
    state.current = h;
    state.wait = wait;
    state.suspendFrame = state.scheduler->Frame();
    return state;
}

}  // namespace

// The returned handle is resumed directly by the coroutine machinery. The no-op coroutine ends the
// chain, which makes the resume() call inside Resume return.
std::coroutine_handle<> RoutineDetail::PromiseBase::Finish(std::coroutine_handle<> continuation) noexcept {
    if (continuation) {
        if (g_current != nullptr) {
            g_current->current = continuation;
        }
        return continuation;
    }
    if (g_current != nullptr) {
        g_current->finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> RoutineDetail::PromiseBase::Enter(std::coroutine_handle<> child) noexcept {
    if (g_current != nullptr) {
        g_current->current = child;
    }
    return child;
}

void RoutineDetail::PromiseBase::LogException() {
    // Game code reports failures through the log; an escaping exception ends this routine only.
    try {
        // Rethrows the exception in flight to learn its type, so this must be called from inside a
        // handler, as unhandled_exception is.
        throw;
    } catch (const std::exception& e) {
        Log::ErrorFormat("Routine ended by an exception: {0}", e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

RoutineScheduler& RoutineDetail::CurrentScheduler(const char* what) {
    return *CurrentState(what).scheduler;
}

const void* RoutineDetail::CurrentOwner() {
    return g_current != nullptr ? g_current->owner : nullptr;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineState& state = Suspend("WaitForSeconds", h, RoutineState::Wait::Time);
    // With Now() at 10.0 and 2.5 seconds, the first Tick at 12.5 or later resumes the routine.
    state.resumeAt = state.scheduler->Now() + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    Suspend("NextFrame", h, RoutineState::Wait::Frame);
}

void RoutineSignal::await_suspend(std::coroutine_handle<> h) {
    // Held weakly, so a signal does not keep a stopped routine's state alive.
    _waiter = Suspend("RoutineSignal", h, RoutineState::Wait::Signal).weak_from_this();
}

void RoutineSignal::Fire() {
    if (_fired) {
        return;
    }
    _fired = true;
    std::shared_ptr<RoutineState> waiter = _waiter.lock();
    // The signal may fire before anyone waits, as when a WaitForAny child ends in its first step.
    // Nothing needs waking then: await_ready sees _fired and the awaiter does not suspend.
    if (!waiter || waiter->wait != RoutineState::Wait::Signal) {
        return;
    }
    if (g_current != nullptr) {
        // Resume picks this up once the firing step has returned, so the waiter does not run
        // nested inside it.
        g_current->wakeAfterStep = std::move(waiter);
    } else {
        // Fired outside any routine: the waiter goes on in the next routine phase.
        waiter->wait = RoutineState::Wait::Frame;
    }
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    Suspend("WaitUntil", h, RoutineState::Wait::Until).until = condition;
}

bool RoutineHandle::IsRunning() const {
    return _state && !_state->finished && !_state->stopped;
}

void RoutineHandle::Stop() {
    if (!_state || _state->stopped || _state->finished) {
        return;
    }
    _state->stopped = true;
    // A routine that stops itself keeps running until its next wait; its frame is destroyed then.
    if (!_state->resuming) {
        _state->DestroyFrame();
    }
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::StartFrame(std::coroutine_handle<> frame, const void* owner) {
    if (!frame) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->root = frame;
    state->current = state->root;
    state->owner = owner;
    // Listed before its first step, so a StopAllOf made during that step finds it too.
    _routines.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // Resume nests when a running routine starts another; the outer one must be current again
    // afterwards.
    RoutineState* previous = g_current;
    g_current = state.get();
    // The old wait is cleared before resuming, because the step itself records the next one.
    state->wait = RoutineState::Wait::None;
    state->until = nullptr;
    state->resuming = true;
    state->current.resume();
    state->resuming = false;
    g_current = previous;
    if (state->root && state->root.done()) {
        state->finished = true;
    }
    if (state->stopped || state->finished) {
        state->DestroyFrame();
    }
    // Runs after a finished routine's frame is gone. Moving the pointer out makes the wake-up
    // happen once, and the checks below skip a waiter that was stopped or moved on meanwhile.
    if (std::shared_ptr<RoutineState> woken = std::move(state->wakeAfterStep)) {
        if (woken->wait == RoutineState::Wait::Signal && !woken->stopped && !woken->finished) {
            Resume(woken);
        }
    }
}

void RoutineScheduler::Tick(double now, long long frame) {
    SetClock(now, frame);
    // Routines started during this pass lie beyond count; they have already run their first step.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy: the routine may start others, which can reallocate the list.
        std::shared_ptr<RoutineState> state = _routines[i];
        if (state->finished || state->stopped || frame <= state->suspendFrame) {
            continue;
        }
        bool ready = false;
        switch (state->wait) {
            case RoutineState::Wait::Time:
                ready = now >= state->resumeAt;
                break;
            case RoutineState::Wait::Frame:
                ready = true;
                break;
            case RoutineState::Wait::Until:
                // An empty condition counts as met.
                ready = !state->until || state->until();
                break;
            case RoutineState::Wait::None:
            case RoutineState::Wait::Signal:
                // Signal waits are not polled; Fire arranges their wake-up.
                ready = false;
                break;
        }
        // Polling the condition can itself have stopped this routine.
        if (ready && !state->stopped) {
            Resume(state);
        }
    }
    std::erase_if(_routines,
                  [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; });
}

void RoutineScheduler::StopAllOf(const void* owner) {
    // By index and copy: a frame's destructors may start routines, which can reallocate the list.
    for (size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<RoutineState> state = _routines[i];
        if (state->owner == owner) {
            // The temporary handle only borrows Stop(). The entry stays in the list, marked as
            // stopped, until Tick erases it.
            RoutineHandle(std::move(state)).Stop();
        }
    }
}

void RoutineScheduler::StopAll() {
    auto routines = _routines;
    for (auto& state : routines) {
        RoutineHandle(std::move(state)).Stop();
    }
    _routines.clear();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& state : _routines) {
        // Ended routines remain listed until the next Tick, so the list's size would count too
        // many.
        n += (!state->finished && !state->stopped) ? 1 : 0;
    }
    return n;
}

}  // namespace Engine
