#include "engine/base/Event.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Event;
using Engine::ListenerId;

TEST(Event, CallsListenersInSubscriptionOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, ListenerRemovingItselfAndAnotherDuringDispatch) {
    Event<> event;
    std::vector<int> calls;
    ListenerId second = 0;
    ListenerId first = 0;
    first = event.Add([&] {
        calls.push_back(1);
        event.Remove(first);
        event.Remove(second);
    });
    second = event.Add([&] { calls.push_back(2); });
    event.Add([&] {
        calls.push_back(3);
        event.Add([&] { calls.push_back(4); });
    });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    EXPECT_FALSE(event.Remove(first));
}

TEST(Log, CaptureRecordsFormattedMessages) {
    Engine::LogCapture capture;
    Engine::Log::ErrorFormat("Unable to add negative amount ({0}) of tap coins", -5);
    Engine::Log::Debug("CPT: 1");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Unable to add negative amount (-5) of tap coins"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Debug, "CPT: 1"));
    EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0u);
}
