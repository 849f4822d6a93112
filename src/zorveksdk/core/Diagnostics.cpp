/*
 * Passes diagnostic texts to one process-wide sink that can be swapped while other threads write.
 * The mutex guards the sink pointer, and an atomic flag lets Write return without locking when no
 * sink is set.
 */
#include "zorveksdk/core/Diagnostics.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace zorveksdk::core {

namespace {

struct DiagnosticsState {
    std::mutex mutex;
    std::shared_ptr<const Diagnostics::Sink> sink;
    std::atomic<bool> enabled{false};
};

DiagnosticsState& State() {
    static DiagnosticsState state;
    return state;
}

}  // namespace

Diagnostics::Sink Diagnostics::SetSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Sink previous = state.sink ? *state.sink : Sink();
    // Must be read before the next line moves the sink away.
    state.enabled = static_cast<bool>(sink);
    state.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    return previous;
}

void Diagnostics::Write(std::string_view message) {
    auto& state = State();
    if (!state.enabled) {
        return;
    }
    // The shared copy keeps the sink alive during the call even if SetSink replaces it meanwhile,
    // so a replaced sink may still receive one message that was under way.
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    // Called outside the lock so a sink may itself log or replace the sink.
    if (sink) {
        (*sink)(message);
    }
}

}  // namespace zorveksdk::core
