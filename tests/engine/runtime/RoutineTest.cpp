#include "engine/routine/Routine.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

Routine Ticker(std::vector<double>& times, double interval, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        times.push_back(Time::Now());
        co_await WaitForSeconds{interval};
    }
}

Routine Child(std::vector<int>& log) {
    log.push_back(2);
    co_await NextFrame{};
    log.push_back(3);
}

Routine Parent(std::vector<int>& log) {
    log.push_back(1);
    co_await Child(log);
    log.push_back(4);
}

}  // namespace

TEST(Routine, FirstStepRunsAtOnceAndWaitsResumeAtOrAfterTheTime) {
    Runtime runtime;
    std::vector<double> times;
    runtime.Step(0.1);  // time 0 (first frame), then 0.1 ...
    runtime.Routines().Start(Ticker(times, 0.25, 4));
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
    auto body = [&]() -> Routine {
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
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        resumed = true;
    };
    runtime.Routines().Start(body());
    runtime.RunFrames(3, 0.01);
    EXPECT_FALSE(resumed);
    flag = true;
    runtime.Step(0.01);
    EXPECT_TRUE(resumed);
}
