#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Listens and ticks from OnEnable on, through what the component ties to itself.
// What a listener saw, kept outside it so it can be read after the listener is gone.
struct Heard {
    std::vector<int> values;
    int ticks = 0;
};

class Listener : public Component {
public:
    Event<int>* source = nullptr;
    Heard* heard = nullptr;
    RoutineHandle held;

protected:
    void OnEnable() override {
        Subscribe(*source, [this](int v) { heard->values.push_back(v); });
        StartRoutine(TickCo()).Detach();
    }

private:
    Routine<> TickCo() {
        while (true) {
            ++heard->ticks;
            co_await NextFrame{};
        }
    }
};

// Added while inactive, so it first enables (and subscribes) once it knows its source.
Listener* MakeListener(Event<int>& source, Heard& heard) {
    GameObject* go = GameObject::Create("listener");
    go->SetActive(false);
    Listener* listener = go->AddComponent<Listener>();
    listener->source = &source;
    listener->heard = &heard;
    go->SetActive(true);
    return listener;
}

}  // namespace

TEST(Component, SubscriptionsAndDetachedRoutinesEndOnDisableAndDestroy) {
    Runtime runtime;
    runtime.Step(0.01);
    Event<int> source;
    Heard heard;
    Listener* listener = MakeListener(source, heard);
    source.Invoke(1);
    runtime.Step(0.01);
    EXPECT_EQ(heard.ticks, 2);

    listener->SetEnabled(false);
    source.Invoke(2);
    runtime.Step(0.01);
    EXPECT_EQ(heard.values, (std::vector<int>{1}));
    EXPECT_EQ(heard.ticks, 2);
    EXPECT_EQ(source.Count(), 0u);

    listener->SetEnabled(true);  // subscribes again
    source.Invoke(3);
    GameObject::Destroy(listener->GetGameObject());
    runtime.Step(0.01);
    source.Invoke(4);
    EXPECT_EQ(heard.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(source.Count(), 0u);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

TEST(Component, DisabledInsideItsOwnHandlerAndRefusedWhileInactive) {
    Runtime runtime;
    Event<int> source;
    Heard heard;
    Listener* listener = nullptr;
    // An earlier listener of the same event disables it during the dispatch, before its turn.
    Subscription disabler = source.Subscribe([&](int v) {
        if (v == 1) {
            listener->SetEnabled(false);
        }
    });
    listener = MakeListener(source, heard);
    source.Invoke(1);
    source.Invoke(2);
    EXPECT_TRUE(heard.values.empty());
    EXPECT_EQ(source.Count(), 1u);

    LogCapture capture;
    int calls = 0;
    listener->Subscribe(source, [&](int) { ++calls; });
    listener->held = listener->StartRoutine([]() -> Routine<> { co_return; }());
    source.Invoke(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "A subscription cannot start on a component that is inactive or disabled"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "A routine cannot start on a component that is inactive or disabled"));
}

TEST(Component, DroppedHandleStopsARoutineStartedOnTheComponent) {
    Runtime runtime;
    runtime.Step(0.01);
    Event<int> source;
    Heard heard;
    Listener* listener = MakeListener(source, heard);
    int rounds = 0;
    auto counting = [&]() -> Routine<> {
        while (true) {
            ++rounds;
            co_await NextFrame{};
        }
    };
    listener->held = listener->StartRoutine(counting());
    { RoutineHandle dropped = listener->StartRoutine(counting()); }
    runtime.RunFrames(2, 0.01);
    EXPECT_EQ(rounds, 2 + 2);  // two first steps, then only the held one each frame
    listener->held = {};
    runtime.RunFrames(2, 0.01);
    EXPECT_EQ(rounds, 4);
}
