#include "engine/base/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitForAny.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

Routine<> Ticker(std::vector<double>& times, double interval, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        times.push_back(Time::Now());
        co_await WaitForSeconds{interval};
    }
}

Routine<> Child(std::vector<int>& log) {
    log.push_back(2);
    co_await NextFrame{};
    log.push_back(3);
}

Routine<> Parent(std::vector<int>& log) {
    log.push_back(1);
    co_await Child(log);
    log.push_back(4);
}

}  // namespace

TEST(Routine, FirstStepRunsAtOnceAndWaitsResumeAtOrAfterTheTime) {
    Runtime runtime;
    std::vector<double> times;
    runtime.Step(0.1);  // time 0 (first frame), then 0.1 ...
    RoutineHandle ticker = runtime.Routines().Start(Ticker(times, 0.25, 4));
    ASSERT_EQ(times.size(), 1u);
    runtime.RunFrames(30, 0.1);
    ASSERT_EQ(times.size(), 4u);
    // Started at t=0; each wait of 0.25 s resumes on the first 0.1 s frame at or after it.
    EXPECT_NEAR(times[1], 0.3, 1e-9);
    EXPECT_NEAR(times[2], 0.6, 1e-9);
    EXPECT_NEAR(times[3], 0.9, 1e-9);
}

TEST(Routine, AwaitedRoutineRunsAsChild) {
    Runtime runtime;
    std::vector<int> log;
    auto handle = runtime.Routines().Start(Parent(log));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_TRUE(handle.IsRunning());
    runtime.Step(0.016);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routine, StoppingEndsItAndStoppingItselfIsSafe) {
    Runtime runtime;
    int rounds = 0;
    RoutineHandle self;
    auto body = [&]() -> Routine<> {
        while (true) {
            ++rounds;
            if (rounds == 3) {
                self.Stop();
            }
            co_await NextFrame{};
        }
    };
    self = runtime.Routines().Start(body());
    runtime.RunFrames(10, 0.01);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(self.IsRunning());
    RoutineHandle empty;
    empty.Stop();  // harmless
}

TEST(Routine, WaitUntilPollsFromTheNextFrame) {
    Runtime runtime;
    bool flag = false;
    bool resumed = false;
    auto body = [&]() -> Routine<> {
        co_await WaitUntil{[&] { return flag; }};
        resumed = true;
    };
    RoutineHandle waiting = runtime.Routines().Start(body());
    runtime.RunFrames(3, 0.01);
    EXPECT_FALSE(resumed);
    flag = true;
    runtime.Step(0.01);
    EXPECT_TRUE(resumed);
}

namespace {

// Counts the frames that are destroyed with it: a routine's locals go when its frame goes.
struct FrameProbe {
    int* destroyed;
    ~FrameProbe() { ++*destroyed; }
};

Routine<int> Doubled(int value, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    co_return value * 2;
}

Routine<std::string> Chain(std::vector<int>& steps) {
    const int a = co_await Doubled(1, 0);  // ends in its first step: no frame passes
    steps.push_back(a);
    const int b = co_await Doubled(a, 1);
    steps.push_back(b);
    co_return std::to_string(a) + "," + std::to_string(b);
}

Routine<std::unique_ptr<int>> Boxed(int value) {
    co_await NextFrame{};
    co_return std::make_unique<int>(value);
}

Routine<int> Failing(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    throw std::runtime_error("boom");
}

Routine<> FailingVoid() {
    throw std::runtime_error("void boom");
    co_return;
}

// Waits `seconds`, then returns `value`; its frame reports its destruction.
Routine<int> Slow(double seconds, int value, int& destroyed) {
    FrameProbe probe{&destroyed};
    co_await WaitForSeconds{seconds};
    co_return value;
}

Routine<> Forever(int& destroyed, int& rounds) {
    FrameProbe probe{&destroyed};
    while (true) {
        ++rounds;
        co_await NextFrame{};
    }
}

}  // namespace

TEST(Routine, ResultsPassThroughNestedAwaits) {
    Runtime runtime;
    runtime.Step(0.01);  // past the first frame, so frame counts below are exact
    std::vector<int> steps;
    std::string text;
    std::unique_ptr<int> boxed;
    auto body = [&]() -> Routine<> {
        text = co_await Chain(steps);
        boxed = co_await Boxed(5);
    };
    RoutineHandle handle = runtime.Routines().Start(body());
    EXPECT_EQ(steps, (std::vector<int>{2}));
    runtime.Step(0.01);
    EXPECT_EQ(steps, (std::vector<int>{2, 4}));
    EXPECT_EQ(text, "2,4");
    EXPECT_FALSE(boxed);
    runtime.Step(0.01);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(*boxed, 5);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routine, ExceptionsEndTheirRoutineOrReachTheAwaiterOfAResult) {
    Runtime runtime;
    runtime.Step(0.01);  // past the first frame, so frame counts below are exact
    LogCapture capture;
    std::vector<std::string> log;
    auto body = [&]() -> Routine<> {
        try {
            co_await Failing(1);
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("caught ") + e.what());
        }
        // A Routine<> that fails is logged and its awaiter goes on.
        co_await FailingVoid();
        log.push_back("after void");
        // Nobody catches this one: it ends this routine, with the error logged.
        log.push_back(std::to_string(co_await Failing(0)));
        log.push_back("never");
    };
    RoutineHandle handle = runtime.Routines().Start(body());
    runtime.RunFrames(3, 0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"caught boom", "after void"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine ended by an exception: void boom"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine ended by an exception: boom"));
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 2u);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

TEST(Routine, DestroyedOrReassignedHandleStopsItsRoutineAndDestroysTheFrame) {
    Runtime runtime;
    runtime.Step(0.01);  // past the first frame, so frame counts below are exact
    int destroyed = 0;
    int rounds = 0;
    {
        RoutineHandle handle = runtime.Routines().Start(Forever(destroyed, rounds));
        runtime.RunFrames(2, 0.01);
        EXPECT_EQ(rounds, 3);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);

    RoutineHandle handle = runtime.Routines().Start(Forever(destroyed, rounds));
    handle = runtime.Routines().Start(Forever(destroyed, rounds));
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(handle.IsRunning());
    runtime.RunFrames(2, 0.01);
    EXPECT_EQ(rounds, 7);  // 3 before, 1 for the replaced one, 3 for the one still held
}

TEST(Routine, DetachedRoutineRunsToItsEnd) {
    Runtime runtime;
    runtime.Step(0.01);  // past the first frame, so frame counts below are exact
    int destroyed = 0;
    int rounds = 0;
    std::optional<int> value;
    auto body = [&]() -> Routine<> { value = co_await Slow(0.25, 4, destroyed); };
    {
        RoutineHandle handle = runtime.Routines().Start(body());
        handle.Detach();
        EXPECT_FALSE(handle.IsRunning());  // the handle lets go of it...
        handle.Stop();                     // ...so stopping the handle does nothing to it
    }
    runtime.RunFrames(2, 0.1);
    EXPECT_FALSE(value);
    runtime.RunFrames(2, 0.1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(destroyed, 1);

    // Detached but owned: it still ends with its owner.
    const int owner = 0;
    runtime.Routines().Start(Forever(destroyed, rounds), &owner).Detach();
    runtime.Routines().StopAllOf(&owner);
    EXPECT_EQ(destroyed, 2);
}

TEST(WaitForAny, TimeoutWinsOrLosesAndTheLoserIsStoppedInTheSameFrame) {
    struct Case {
        double work;
        double timeout;
        std::optional<int> expected;
        double endsAt;
    };
    // Frames every 0.1 s from t = 0; a wait resumes on the first frame at or after its time.
    const Case cases[] = {
        {0.25, 1.0, 7, 0.3},
        {1.0, 0.25, std::nullopt, 0.3},
        {0.0, 0.25, 7, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        Runtime runtime;
        runtime.Step(0.1);
        int destroyed = 0;
        std::optional<std::optional<int>> result;
        double endedAt = -1;
        auto body = [&]() -> Routine<> {
            result = co_await WithTimeout(Slow(c.work, 7, destroyed), c.timeout);
            endedAt = Time::Now();
        };
        RoutineHandle handle = runtime.Routines().Start(body());
        runtime.RunFrames(20, 0.1);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
        EXPECT_NEAR(endedAt, c.endsAt, 1e-9);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
    }
}

TEST(WaitForAny, ReportsTheFirstToEndAndSkipsThoseAfterOneThatEndsAtOnce) {
    Runtime runtime;
    runtime.Step(0.1);
    int destroyed = 0;
    int rounds = 0;
    std::vector<size_t> winners;
    std::string word;
    auto body = [&]() -> Routine<> {
        auto first = co_await WaitForAny(Forever(destroyed, rounds), Slow(0.2, 3, destroyed), Delay(0.5));
        winners.push_back(first.index());
        EXPECT_EQ(std::get<1>(first), 3);
        // The first ends in its first step: the second never runs a step.
        auto second = co_await WaitForAny(Doubled(4, 0), Forever(destroyed, rounds));
        winners.push_back(second.index());
        EXPECT_EQ(std::get<0>(second), 8);
        const bool inTime = co_await WithTimeout(Delay(0.1), 1.0);
        winners.push_back(inTime ? 0 : 1);
    };
    RoutineHandle handle = runtime.Routines().Start(body());
    runtime.RunFrames(10, 0.1);
    EXPECT_EQ(winners, (std::vector<size_t>{1, 0, 0}));
    EXPECT_EQ(rounds, 3);     // Forever ran its first step and the frames at 0.1 and 0.2
    EXPECT_EQ(destroyed, 2);  // the Forever that never started had no locals yet
    EXPECT_FALSE(handle.IsRunning());
}

TEST(WaitForAny, StoppingTheWaiterStopsEveryChild) {
    Runtime runtime;
    int destroyed = 0;
    int rounds = 0;
    bool resumed = false;
    auto body = [&]() -> Routine<> {
        co_await WaitForAny(Forever(destroyed, rounds), Slow(5.0, 1, destroyed));
        resumed = true;
    };
    RoutineHandle handle = runtime.Routines().Start(body());
    EXPECT_EQ(runtime.Routines().RunningCount(), 3u);
    runtime.RunFrames(3, 0.1);
    handle.Stop();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
    runtime.RunFrames(60, 0.1);
    EXPECT_FALSE(resumed);
}

TEST(WaitForAny, AFailureWinsAndIsThrownAtTheAwaiter) {
    Runtime runtime;
    runtime.Step(0.1);
    int destroyed = 0;
    std::string caught;
    auto body = [&]() -> Routine<> {
        try {
            co_await WaitForAny(Slow(1.0, 1, destroyed), Failing(2));
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    RoutineHandle handle = runtime.Routines().Start(body());
    runtime.RunFrames(3, 0.1);
    EXPECT_EQ(caught, "boom");
    EXPECT_EQ(destroyed, 1);
}
