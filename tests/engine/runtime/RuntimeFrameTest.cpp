// The end of a frame with a backend that draws: a frame is presented only when something shown changed,
// moves at once and other changes at the idle rate (at once after input), with the damage of what changed;
// the game's logic runs every frame all the same, and OnFramePresented follows each present.

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Draws one rectangle at `x`; marks nothing itself (the tests do, or deliberately do not).
class OneRect : public ISystem {
public:
    void Render(RenderList& frame) override { frame.DrawRect(Rect(x, 0, 10, 10), Color::White()); }
    Redraw::Layer DrawnLayer() const override { return Redraw::Ui; }
    const char* Name() const override { return "the rectangle"; }
    float x = 0;
};

class CountsUpdates : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

struct Window {
    explicit Window(RuntimeOptions options = {}) {
        auto owned = std::make_unique<HeadlessBackend>();
        backend = owned.get();
        runtime = std::make_unique<Runtime>(std::move(options), std::move(owned));
        runtime->SetRenderTarget(&frame);
        runtime->AddSystem(&system);
        runtime->OnFramePresented.Add([this] { ++presented; });
    }
    ~Window() { runtime->RemoveSystem(&system); }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Runtime> runtime;
    RenderList frame;
    OneRect system;
    int presented = 0;
};

TEST(RuntimeFrameTest, OnlyFramesWhereSomethingShownChangedArePresented) {
    Window window;
    auto* counter = GameObject::Create("Counter")->AddComponent<CountsUpdates>();
    window.runtime->Step();
    EXPECT_EQ(window.presented, 1) << "the first frame is always drawn";
    EXPECT_TRUE(window.backend->LastDamage().IsFull());

    for (int i = 0; i < 30; ++i) {
        window.runtime->Step();
    }
    EXPECT_EQ(window.presented, 1) << "nothing changed, nothing drawn";
    EXPECT_EQ(counter->updates, 31) << "the game's logic keeps its pace";

    // A move: drawn in the next frame, and only where the rectangle was and is.
    window.system.x = 100;
    Redraw::Moving(Redraw::Ui);
    window.runtime->Step();
    EXPECT_EQ(window.presented, 2);
    EXPECT_EQ(window.backend->PresentedFrames(), 2);
    const FrameDamage& damage = window.backend->LastDamage();
    ASSERT_FALSE(damage.IsFull());
    ASSERT_FALSE(damage.Empty());
    float pixels = 0;
    for (const Rect& r : damage.Rects()) {
        pixels += r.width * r.height;
        EXPECT_LE(r.YMax(), 11.0f);
    }
    EXPECT_LT(pixels, 2 * 12 * 12 + 1) << "the two places of the rectangle, a pixel around each";

    // A mark whose redraw draws the same pixels presents nothing.
    Redraw::Moving(Redraw::Ui);
    window.runtime->Step();
    EXPECT_EQ(window.presented, 2);
}

// How many of 60 frames (one second of the fixed clock) are presented when the picture changes every frame
// and is marked in a given way.
TEST(RuntimeFrameTest, MovesAreDrawnEveryFrameOtherChangesAtTheIdleRateOrAtOnceAfterInput) {
    struct Case {
        const char* name;
        bool moving;
        bool touching;
        int presented;
    } cases[] = {
        {"a move", true, false, 60},
        {"a text ticking", false, false, static_cast<int>(Redraw::IdleFramesPerSecond)},
        {"a text changing under the finger", false, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        window.runtime->Step();
        window.presented = 0;
        if (c.touching) {
            window.runtime->GetInput().PressTouch(0, {200, 200});
        }
        for (int i = 1; i <= 60; ++i) {
            window.system.x = static_cast<float>(i * 20 % 400);
            c.moving ? Redraw::Moving(Redraw::Ui) : Redraw::Changed(Redraw::Ui);
            window.runtime->Step();
        }
        EXPECT_NEAR(window.presented, c.presented, 1);
    }
}

// A still picture that nobody touches lets the loop wait for input at the idle rate; a move, a finger on the
// screen, or the quarter second after input keeps the full rate.
TEST(RuntimeFrameTest, AStillScreenWaitsForInputAtTheIdleRate) {
    Window window;
    const auto waited = [&window](const char* when, bool forInput, double frames) {
        SCOPED_TRACE(when);
        EXPECT_EQ(window.backend->LastWaitWasForInput(), forInput);
        EXPECT_NEAR(window.backend->LastWaitEnd() - window.runtime->Time().realtimeSinceStartup,
                    frames / 60.0, 1e-9);
    };
    const double restFrames = 60.0 / Redraw::IdleFramesPerSecond;
    window.runtime->Step();
    waited("still", true, restFrames);

    window.system.x = 50;
    Redraw::Moving(Redraw::Ui);
    window.runtime->Step();
    waited("a move", false, 1);
    window.runtime->Step();
    waited("still again", true, restFrames);

    window.runtime->GetInput().PressTouch(0, {200, 200});
    for (int i = 0; i < 30; ++i) {
        window.runtime->Step();
    }
    waited("a finger held", false, 1);
    window.runtime->GetInput().ReleaseTouch(0, {200, 200});
    for (int i = 0; i < 10; ++i) {
        window.runtime->Step();
    }
    waited("just after input", false, 1);
    for (int i = 0; i < 10; ++i) {
        window.runtime->Step();
    }
    waited("a third of a second after input", true, restFrames);
}

// With verifyRedraw (the render tests' windows), a part that changed what it draws without a mark is an
// error.
TEST(RuntimeFrameTest, AChangeWithoutAMarkIsLoggedWhenVerifying) {
    RuntimeOptions options;
    options.verifyRedraw = true;
    Window window(options);
    LogCapture log;
    window.runtime->Step();
    window.runtime->Step();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);

    window.system.x = 50;
    window.runtime->Step();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsText("Redraw: the rectangle now draws something else"));
}

}  // namespace
}  // namespace Engine
