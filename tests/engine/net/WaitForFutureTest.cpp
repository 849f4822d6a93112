/*
 * Checks how a routine awaits a std::future while the test advances the Runtime by hand. Small
 * helper routines await the future and record what they saw in locals of the test, passed by
 * reference, so those locals must outlive the routine. Each test then delivers a value or an
 * exception, or stops the wait, and steps frames to see when and whether the routine went on.
 */
#include "engine/net/WaitForFuture.h"
#include "engine/routine/WaitForAny.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using Engine::Routine;
using Engine::Runtime;
using Engine::WaitForFuture;

namespace {

// The defaults mean "not reached": a frame of -1 shows the routine never got past its wait, while
// value and failure tell success from an exception.
struct Outcome {
    std::optional<int> value;
    std::string failure;
    long long resumedFrame = -1;
    bool onMainThread = false;
};

// Takes the future by value so that the coroutine owns it across suspension. The frame and thread
// are recorded after the try block, so they are set for a failure as well.
Routine<> Await(std::future<int> future, Outcome& outcome, std::thread::id mainThread) {
    try {
        int value = co_await WaitForFuture{std::move(future)};
        outcome.value = value;
    } catch (const std::exception& e) {
        outcome.failure = e.what();
    }
    outcome.resumedFrame = Engine::Time::FrameCount();
    outcome.onMainThread = std::this_thread::get_id() == mainThread;
}

Routine<> AwaitVoid(std::future<void> future, bool& resumed) {
    co_await WaitForFuture{std::move(future)};
    resumed = true;
}

Routine<int> Fetch(std::future<int> future) {
    co_return co_await WaitForFuture{std::move(future)};
}

}  // namespace

// The worker is joined before the step, so the result is certainly ready and a single frame must
// be enough: if the count was N before Step, the routine has to resume in frame N + 1. The thread
// check shows it did not continue on the worker that delivered.
TEST(WaitForFuture, ResumesOnTheMainThreadOnceAnotherThreadDelivers) {
    Runtime runtime;
    std::promise<int> promise;
    Outcome outcome;
    runtime.Routines().Start(Await(promise.get_future(), outcome, std::this_thread::get_id())).Detach();
    runtime.RunFrames(3, 0.02);
    EXPECT_FALSE(outcome.value.has_value());
    std::thread worker([&] { promise.set_value(42); });
    worker.join();
    const long long frameBefore = Engine::Time::FrameCount();
    runtime.Step(0.02);
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_EQ(*outcome.value, 42);
    EXPECT_EQ(outcome.resumedFrame, frameBefore + 1);
    EXPECT_TRUE(outcome.onMainThread);
}

// The await rethrows the stored exception, which skips the assignment to value and lands in the
// catch block of Await.
TEST(WaitForFuture, AFailureIsThrownInsideTheRoutine) {
    Runtime runtime;
    std::promise<int> promise;
    Outcome outcome;
    runtime.Routines().Start(Await(promise.get_future(), outcome, std::this_thread::get_id())).Detach();
    promise.set_exception(std::make_exception_ptr(std::runtime_error("Error when calling API : no: nope")));
    runtime.Step(0.02);
    EXPECT_FALSE(outcome.value.has_value());
    EXPECT_EQ(outcome.failure, "Error when calling API : no: nope");
}

// No frame is stepped here, so Start itself has to run the routine through its await. A
// default-constructed future has no shared state, and that must surface as an exception the
// routine can catch.
TEST(WaitForFuture, AReadyResultResumesAtOnceAndAnEmptyFutureFailsInsideTheRoutine) {
    Runtime runtime;
    std::promise<int> promise;
    promise.set_value(7);
    Outcome ready;
    runtime.Routines().Start(Await(promise.get_future(), ready, std::this_thread::get_id())).Detach();
    ASSERT_TRUE(ready.value.has_value());
    EXPECT_EQ(*ready.value, 7);

    Outcome empty;
    runtime.Routines().Start(Await(std::future<int>{}, empty, std::this_thread::get_id())).Detach();
    EXPECT_FALSE(empty.value.has_value());
    EXPECT_FALSE(empty.failure.empty());
}

// Both halves share the resumed flag, so the second proves something only because the first left
// it false.
TEST(WaitForFuture, VoidResultsAndStoppedRoutinesThatDropTheFuture) {
    Runtime runtime;
    std::promise<void> promise;
    bool resumed = false;
    auto handle = runtime.Routines().Start(AwaitVoid(promise.get_future(), resumed));
    handle.Stop();
    promise.set_value();
    runtime.RunFrames(3, 0.02);
    EXPECT_FALSE(resumed);

    std::promise<void> second;
    runtime.Routines().Start(AwaitVoid(second.get_future(), resumed)).Detach();
    second.set_value();
    runtime.Step(0.02);
    EXPECT_TRUE(resumed);
}

// The outer optional tells whether the body finished, the inner one whether Fetch beat the
// timeout. Two frames of 0.1 s use 0.2 s of the 0.5 s limit, so a 9 delivered then arrives in
// time; without it, ten more frames reach 1.2 s and the result is nullopt.
TEST(WaitForFuture, ItsResultPassesThroughARoutineUnderATimeout) {
    for (const bool delivered : {true, false}) {
        SCOPED_TRACE(delivered);
        Runtime runtime;
        runtime.Step(0.1);
        std::promise<int> promise;
        std::optional<std::optional<int>> result;
        // The lambda is kept in a named variable because its coroutine reads the captures through
        // the lambda object, which must live until the routine ends.
        auto body = [&]() -> Routine<> {
            result = co_await Engine::WithTimeout(Fetch(promise.get_future()), 0.5);
        };
        auto handle = runtime.Routines().Start(body());
        runtime.RunFrames(2, 0.1);
        if (delivered) {
            std::thread worker([&] { promise.set_value(9); });
            worker.join();
        }
        runtime.RunFrames(10, 0.1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, delivered ? std::optional<int>(9) : std::nullopt);
        // Too late: the waiting routine is gone and dropped the future.
        if (!delivered) {
            promise.set_value(1);
        }
    }
}
