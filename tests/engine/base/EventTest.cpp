/*
 * Exercises event dispatch, the lifetime of subscriptions and the log capture. Listeners append
 * numbers or text to a shared `calls` vector, so one comparison shows both who ran and in what
 * order. The dispatch tests change the listener list from inside a running listener, then invoke
 * again to see what the change left behind. The last test logs two messages and looks them up by
 * level and final text.
 */
#include "engine/base/Event.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Event;
using Engine::ListenerId;
using Engine::Subscription;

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
    // The lambda captures `first` and `second` by reference because both ids are assigned only
    // after it is built; by the time Invoke runs they hold the real values.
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
    // Only the third listener and the one it added are left, giving 3 then 4. The third adds
    // another listener in this pass too, which again must wait for the next Invoke.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    EXPECT_FALSE(event.Remove(first));
}

TEST(Subscription, EndsWhenDestroyedReassignedOrEndedAndFollowsAMove) {
    Event<int> event;
    std::vector<int> calls;
    Subscription kept = event.Subscribe([&](int v) { calls.push_back(v); });
    {
        Subscription scoped = event.Subscribe([&](int v) { calls.push_back(100 + v); });
        event.Invoke(1);
    }
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 101, 2}));

    Subscription moved = std::move(kept);
    kept.End();  // the moved-from one holds nothing
    EXPECT_FALSE(kept.IsSubscribed());
    EXPECT_TRUE(moved.IsSubscribed());
    // Assigning over a live subscription ends the old one, so Invoke(3) records 203 and not also
    // 3.
    moved = event.Subscribe([&](int v) { calls.push_back(200 + v); });
    event.Invoke(3);
    moved.End();
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<int>{1, 101, 2, 203}));
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Subscription, EndingDuringDispatchAndOutlivingTheEvent) {
    // Declared before the block so that it is destroyed after `event`.
    Subscription survivor;
    std::vector<int> calls;
    {
        Event<> event;
        Subscription first;
        Subscription second;
        Subscription added;
        first = event.Subscribe([&] {
            calls.push_back(1);
            first.End();   // itself, while it runs
            second.End();  // a later one, before its turn
            added = event.Subscribe([&] { calls.push_back(3); });
        });
        second = event.Subscribe([&] { calls.push_back(2); });
        survivor = event.Subscribe([&] { calls.push_back(4); });
        event.Invoke();
        // The listener added in the first pass now runs, after the older survivor: 1, 4 from the
        // first pass and 4, 3 from this one.
        event.Invoke();
        EXPECT_EQ(calls, (std::vector<int>{1, 4, 4, 3}));
    }
    // The event is gone: ending (and destroying) its subscription is harmless.
    EXPECT_FALSE(survivor.IsSubscribed());
    survivor.End();
}

TEST(Log, CaptureRecordsFormattedMessages) {
    Engine::LogCapture capture;
    Engine::Log::ErrorFormat("Unable to add negative amount ({0}) of tap coins", -5);
    Engine::Log::Debug("CPT: 1");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Unable to add negative amount (-5) of tap coins"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Debug, "CPT: 1"));
    EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0u);
}
