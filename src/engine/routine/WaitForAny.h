#pragma once
// Any-of waits and timeouts for routines:
//
//   auto first = co_await Engine::WaitForAny(FetchCo(), Engine::Delay(5.0));
//   if (first.index() == 0) { Reply reply = std::get<0>(first); ... }
//
//   std::optional<Reply> reply = co_await Engine::WithTimeout(FetchCo(), 5.0);   // empty: time ran out
//   bool inTime = co_await Engine::WithTimeout(SaveCo(), 5.0);                  // for a Routine<>
//
// WaitForAny runs each routine side by side, in argument order, each first step at once; the first to end
// wins, the others are stopped (their frames destroyed) before the awaiter resumes, in the same frame. A
// routine that ends in its first step wins before the later ones start. The result is a variant whose index
// is the winner's position (std::monostate for a Routine<>). A Routine<T> that ends by an exception wins
// with it: the exception is thrown again at the co_await.

#include "engine/routine/Routine.h"

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

// A routine that waits `seconds` of game time (a timeout for WaitForAny).
Routine<> Delay(double seconds);

namespace RoutineDetail {

template <class T>
using ResultOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class V>
struct AnyOutcome {
    std::optional<V> result;
    std::exception_ptr error;
    RoutineSignal decided;
};

template <size_t I, class T, class V>
Routine<> RunAnyChild(Routine<T> routine, AnyOutcome<V>& outcome) {
    if constexpr (std::is_void_v<T>) {
        co_await std::move(routine);
        outcome.result.emplace(std::in_place_index<I>);
    } else {
        try {
            T value = co_await std::move(routine);
            outcome.result.emplace(std::in_place_index<I>, std::move(value));
        } catch (...) {
            outcome.error = std::current_exception();
        }
    }
    outcome.decided.Fire();
}

template <class V, size_t... I, class... T>
void StartEach(std::index_sequence<I...>, AnyOutcome<V>& outcome,
               std::array<RoutineHandle, sizeof...(T)>& children, Routine<T>&... routines) {
    RoutineScheduler& scheduler = CurrentScheduler("WaitForAny");
    const void* owner = CurrentOwner();
    // Folded in order; one that ends at once keeps the later ones from starting.
    ((outcome.decided.Fired()
          ? void()
          : void(children[I] = scheduler.Start(RunAnyChild<I>(std::move(routines), outcome), owner))),
     ...);
}

}  // namespace RoutineDetail

template <class... T>
Routine<std::variant<RoutineDetail::ResultOf<T>...>> WaitForAny(Routine<T>... routines) {
    static_assert(sizeof...(T) > 0, "WaitForAny needs at least one routine");
    using Result = std::variant<RoutineDetail::ResultOf<T>...>;
    RoutineDetail::AnyOutcome<Result> outcome;
    // Declared after the outcome: stopping this routine stops the children before their outcome goes.
    std::array<RoutineHandle, sizeof...(T)> children;
    RoutineDetail::StartEach(std::index_sequence_for<T...>{}, outcome, children, routines...);
    co_await outcome.decided;
    for (RoutineHandle& child : children) {
        child.Stop();
    }
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.result);
}

// The routine's result, or nothing (false for a Routine<>) when `seconds` of game time passed first; the
// routine is stopped then.
template <class T>
Routine<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>> WithTimeout(Routine<T> routine,
                                                                                   double seconds) {
    auto first = co_await WaitForAny(std::move(routine), Delay(seconds));
    if constexpr (std::is_void_v<T>) {
        co_return first.index() == 0;
    } else {
        if (first.index() == 0) {
            co_return std::optional<T>(std::move(std::get<0>(first)));
        }
        co_return std::optional<T>();
    }
}

}  // namespace Engine
