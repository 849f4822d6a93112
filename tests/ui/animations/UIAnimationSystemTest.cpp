/*
 * Plays show and hide animations on popup views and checks, frame by frame, where the view stands,
 * how opaque it is and when its completion callback runs. A test describes the animation through
 * AnimationUtils, hands it to UIAnimationSystem with a view and a callback, then steps the
 * runtime. The first animation step already runs inside that call, so step counts start at one.
 * Other tests look at what stands behind this: the factories that turn an enum value into an
 * animation object, and the static tables that pair a hide with a show animation. An operation of
 * the system configures those tables, so the tests that read them directly make one first.
 */
#include "ui/ViewsTestSupport.h"

#include "ui/animations/AnimationUtils.h"
#include "ui/animations/HideAnimationFactory.h"
#include "ui/animations/PopupAnimationsMap.h"
#include "ui/animations/ScreenTransitionAnimationsMap.h"
#include "ui/animations/ShowAnimationFactory.h"
#include "ui/animations/UIAnimationSystem.h"
#include "ui/animations/hide/Disappearing.h"
#include "ui/animations/hide/SlidingDown.h"
#include "ui/animations/hide/SlidingLeft.h"
#include "ui/animations/hide/SlidingRight.h"
#include "ui/animations/hide/SlidingUp.h"
#include "ui/animations/show/Appearing.h"
#include "ui/animations/show/SlidingBottom.h"
#include "ui/animations/show/SlidingLeft.h"
#include "ui/animations/show/SlidingRight.h"
#include "ui/animations/show/SlidingUp.h"
#include "ui/views/PopupManager.h"

#include <typeinfo>

namespace Brisko::Testing {
namespace {

using namespace UI::Animations;
using Engine::Vector2;

class UIAnimationSystemTest : public ViewsTest {
protected:
    // Steps frames until `done` or `limit` frames; returns the frames stepped.
    template <class F>
    int StepUntil(F done, int limit = 120) {
        // The condition is tested before each frame, so one that already holds gives 0. A result
        // equal to `limit` can mean success on the last frame or giving up, so callers still check
        // the condition itself.
        int frames = 0;
        while (!done() && frames < limit) {
            runtime->Step();
            ++frames;
        }
        return frames;
    }
};

// Expected place of a linear slide after `steps` animation steps (the first runs inside Play).
Vector2 Lerp(Vector2 from, Vector2 to, int steps, float duration) {
    // The share is capped at 1, so steps past the end stay on the target. With a duration of 0.25,
    // step 3 gives 3/60/0.25 = 0.2: a slide from -1 to 0 canvas widths stands at -0.8. The
    // duration must not be zero.
    const float f = std::min(1.0f, static_cast<float>(steps) * static_cast<float>(1.0 / 60.0) / duration);
    return from + (to - from) * f;
}

// One table serves both directions although ShowAnimation and HideAnimation are different enums:
// `animation` holds the plain number and `show` tells which enum to cast it back to.
struct SlideCase {
    const char* name;
    bool show;
    int animation;
    Vector2 from;  // in canvas widths and heights
    Vector2 to;
};

TEST_F(UIAnimationSystemTest, SlidesMoveLinearlyFrameByFrameAndCompleteOnTheFrameAfterLanding) {
    // The names give the direction of travel, not the side: a show SlideRight starts one width to
    // the left and moves right into place, a hide SlideRight leaves the centre for one width to
    // the right. Positive y is up, so a show SlideUp starts below the canvas.
    const SlideCase cases[] = {
        {"show SlideRight", true, static_cast<int>(ShowAnimation::SlideRight), {-1, 0}, {0, 0}},
        {"show SlideLeft", true, static_cast<int>(ShowAnimation::SlideLeft), {1, 0}, {0, 0}},
        {"show SlideUp", true, static_cast<int>(ShowAnimation::SlideUp), {0, -1}, {0, 0}},
        {"show SlideDown", true, static_cast<int>(ShowAnimation::SlideDown), {0, 1}, {0, 0}},
        {"hide SlideRight", false, static_cast<int>(HideAnimation::SlideRight), {0, 0}, {1, 0}},
        {"hide SlideLeft", false, static_cast<int>(HideAnimation::SlideLeft), {0, 0}, {-1, 0}},
        {"hide SlideUp", false, static_cast<int>(HideAnimation::SlideUp), {0, 0}, {0, 1}},
        {"hide SlideDown", false, static_cast<int>(HideAnimation::SlideDown), {0, 0}, {0, -1}},
    };
    const float duration = 0.25f;
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPopupView* view = AddPopup(Popup::Shop, true);
        const Vector2 from(c.from.x * CanvasWidth, c.from.y * CanvasHeight);
        const Vector2 to(c.to.x * CanvasWidth, c.to.y * CanvasHeight);
        // The callback holds a reference to this counter, which lives for one case only. The case
        // therefore runs the animation to its end before leaving the scope.
        int completions = 0;
        auto done = [&completions] { ++completions; };
        if (c.show) {
            UIAnimationSystem::ShowView(
                view, AnimationUtils::CreateAnimationInfo(static_cast<ShowAnimation>(c.animation), duration),
                done);
        } else {
            UIAnimationSystem::HideView(
                view, AnimationUtils::CreateAnimationInfo(static_cast<HideAnimation>(c.animation), duration),
                done);
        }
        // Step 1 ran inside the call: the view has already moved by one frame's share.
        int step = 1;
        // `step` is the number of animation steps done so far. The position is checked before the
        // next frame is run, and the loop leaves without another frame once the view has landed,
        // so the completion checks below see the landing frame itself.
        for (; step <= 15; ++step) {
            const Vector2 expected = Lerp(from, to, step, duration);
            EXPECT_NEAR(Position(view).x, expected.x, 0.05f) << "step " << step;
            EXPECT_NEAR(Position(view).y, expected.y, 0.05f) << "step " << step;
            if (Position(view) == to) {
                break;
            }
            EXPECT_EQ(completions, 0);
            runtime->Step();
        }
        // It lands exactly, after 0.25 s give or take the float sum of the frame times.
        EXPECT_EQ(Position(view), to);
        // 0.25 s at 60 frames a second is 15 steps. Adding up float frame times can end a hair
        // early or late, so 14 is accepted, and so is 16, the value left when the loop runs out.
        EXPECT_NEAR(step, 15, 1);
        EXPECT_EQ(completions, 0);
        // Landing and completing are separate frames: the callback has not run on the frame that
        // reaches the target, and runs on this one.
        runtime->Step();
        EXPECT_EQ(completions, 1);
        // More frames show that the callback does not run again and that nothing moves the view
        // afterwards.
        Frames(5);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Position(view), to);
        // The step after Destroy gives the removal a frame to take effect before the next case
        // adds another Shop popup.
        Engine::GameObject::Destroy(view->GetGameObject());
        runtime->Step();
    }
}

TEST_F(UIAnimationSystemTest, FadesCentreTheViewAndChangeItsOpacityFrameByFrame) {
    struct FadeCase {
        const char* name;
        bool show;
        float from, to;
        float duration;
    };
    const FadeCase cases[] = {{"FadeIn", true, 0, 1, 0.5f}, {"FadeOut", false, 1, 0, 0.25f}};
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPopupView* view = AddPopup(Popup::Shop, true);
        // A place off the centre on all three axes, so the check after the call can tell that the
        // fade itself moved the view to the origin, before any frame is stepped.
        view->Root()->SetLocalPosition({123, -45, 7});
        int completions = 0;
        auto done = [&completions] { ++completions; };
        if (c.show) {
            UIAnimationSystem::ShowView(
                view, AnimationUtils::CreateAnimationInfo(ShowAnimation::FadeIn, c.duration), done);
        } else {
            UIAnimationSystem::HideView(
                view, AnimationUtils::CreateAnimationInfo(HideAnimation::FadeOut, c.duration), done);
        }
        EXPECT_EQ(view->Root()->LocalPosition(), Engine::Vector3(0, 0, 0));
        // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting down:
        // 0.5 s gives 30 frames and 0.25 s gives 15.
        const int frames = static_cast<int>(c.duration * 60 + 0.5f);
        // Checks steps 1 to frames - 1 and runs a frame after each, so the last step of the fade
        // has run when the loop ends. For FadeOut, step 3 of 15 expects 1 - 3/15 = 0.8. The final
        // opacity is left to the exact check below.
        for (int step = 1; step < frames; ++step) {
            const float f = static_cast<float>(step) / static_cast<float>(frames);
            EXPECT_NEAR(Alpha(view), c.from + (c.to - c.from) * f, 1e-3f) << "step " << step;
            runtime->Step();
        }
        // Completion may take one frame after the last step, or one more if the summed frame times
        // fall just short of the duration. The limit of 3 lies above the accepted 2, so a callback
        // that never comes fails the check instead of looping on.
        const int more = StepUntil([&] { return completions > 0; }, 3);
        EXPECT_LE(more, 2);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(Alpha(view), c.to);
        Engine::GameObject::Destroy(view->GetGameObject());
        runtime->Step();
    }
}

// The offset is size * (pivot - 0.5) on each axis: where the pivot has to stand, relative to the
// centre, for the rectangle to be centred. A pivot of (0.5, 0) on 540 x 960 gives (0, -480), and a
// centred pivot gives zero whatever the size.
TEST_F(UIAnimationSystemTest, OffsetToCenterFollowsPivotAndSize) {
    struct Case {
        Vector2 pivot, size, expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {100, 50}, {0, 0}},
        {{0, 0}, {100, 50}, {-50, -25}},
        {{1, 1}, {100, 50}, {50, 25}},
        {{0.5f, 0}, {540, 960}, {0, -480}},
    };
    for (const Case& c : cases) {
        Engine::RectTransform* rect = Engine::UI::CreateRect("Rect", canvasRoot);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.size);
        EXPECT_EQ(AnimationUtils::GetOffsetToCenter(*rect), c.expected);
    }
}

TEST_F(UIAnimationSystemTest, SlideOfANonCentredPivotEndsAtItsCentredPlace) {
    TestPopupView* view = AddPopup(Popup::Shop, true);
    // With both anchors on one point the size delta is the whole size, and the position is
    // measured from the parent's middle, which makes the expected offset easy to read.
    view->Root()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->Root()->SetSizeDelta({200, 100});
    view->Root()->SetPivot({0, 0});
    UIAnimationSystem::ShowView(view, AnimationUtils::CreateAnimationInfo(ShowAnimation::SlideUp, 0.25f),
                                nullptr);
    // Enough for the 15 steps of a 0.25 s slide with some to spare.
    Frames(20);
    // With the pivot in the lower left corner of a 200 x 100 view, the pivot has to end at (-100,
    // -50) for the view itself to be in the middle. Ending at zero would leave the view off to the
    // upper right.
    EXPECT_EQ(Position(view), Vector2(-100, -50));
}

TEST_F(UIAnimationSystemTest, ANewAnimationStopsTheOldOneWhoseCompletionNeverRuns) {
    TestPopupView* view = AddPopup(Popup::Shop, true);
    int hideCompletions = 0;
    int showCompletions = 0;
    UIAnimationSystem::HideView(view, AnimationUtils::CreateAnimationInfo(HideAnimation::SlideDown, 0.25f),
                                [&] { ++hideCompletions; });
    // Five frames of 15, so the hide is still under way when the show starts on the same view.
    Frames(5);
    UIAnimationSystem::ShowView(view, AnimationUtils::CreateAnimationInfo(ShowAnimation::SlideUp, 0.25f),
                                [&] { ++showCompletions; });
    // Long enough for both animations to have ended had the hide gone on, so a late hide callback
    // would be counted and a leftover hide step would show in the final position.
    Frames(40);
    EXPECT_EQ(hideCompletions, 0);
    EXPECT_EQ(showCompletions, 1);
    EXPECT_EQ(Position(view), Vector2(0, 0));
}

// The canvas size held by uiCanvas does not follow a display change, and slides take their
// distance from it.
TEST_F(UIAnimationSystemTest, SlideDistanceIsTheCanvasSizeTakenAtStart) {
    ASSERT_EQ(uiCanvas->CanvasRectSize(), Vector2(CanvasWidth, CanvasHeight));
    runtime->GetDisplay().SetSize(1080, 1920);
    Frames(2);
    // The Canvas component itself does report the new size. Without this check the later ones
    // could pass just because the display change had not taken effect.
    ASSERT_EQ(canvasRoot->GetGameObject()->GetComponent<Engine::Canvas>()->RectSize(), Vector2(1080, 1920));
    TestPopupView* view = AddPopup(Popup::Shop, true);
    UIAnimationSystem::HideView(view, AnimationUtils::CreateAnimationInfo(HideAnimation::SlideRight, 0.25f),
                                nullptr);
    Frames(20);
    // The view ends one stored canvas width to the right, not the 1080 of the resized display.
    EXPECT_EQ(Position(view), Vector2(CanvasWidth, 0));
    EXPECT_EQ(uiCanvas->CanvasRectSize(), Vector2(CanvasWidth, CanvasHeight));
}

TEST_F(UIAnimationSystemTest, NoneCompletesAtOnceAndUnknownTypesAreLoggedAndCompleteAtOnce) {
    TestPopupView* view = AddPopup(Popup::Shop, true);
    int completions = 0;
    auto done = [&completions] { ++completions; };
    UIAnimationSystem::ShowView(view, AnimationUtils::CreateAnimationInfo(ShowAnimation::None, 0.25f), done);
    UIAnimationSystem::HideView(view, AnimationUtils::CreateAnimationInfo(HideAnimation::None, 0.25f), done);
    // No frame has been stepped: with None the callback runs inside the call, for showing and for
    // hiding alike.
    EXPECT_EQ(completions, 2);
    // None is a valid choice, so it must not log. This is checked before the unknown values below,
    // which do log.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 0u);

    // Values outside the enumerators go through the same path as real ones. The factory logs a
    // warning, the system an error, and the callback still runs at once, so a caller waiting for
    // the end of the animation is not left hanging.
    UIAnimationSystem::ShowView(
        view, AnimationUtils::CreateAnimationInfo(static_cast<ShowAnimation>(42), 0.25f), done);
    UIAnimationSystem::HideView(
        view, AnimationUtils::CreateAnimationInfo(static_cast<HideAnimation>(-1), 0.25f), done);
    EXPECT_EQ(completions, 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Show animation type \"42\" is not implemented in ShowAnimationFactory"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unable to obtain show animation \"42\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Hide animation type \"-1\" is not implemented in HideAnimationFactory"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unable to obtain hide animation \"-1\""));
}

TEST_F(UIAnimationSystemTest, FactoriesMakeANewObjectOfTheNamedClassForEachUse) {
    ShowAnimationFactory show;
    HideAnimationFactory hide;
    // None has no animation object, so whoever calls a factory has to expect null.
    EXPECT_EQ(show.Create(ShowAnimation::None), nullptr);
    EXPECT_EQ(hide.Create(HideAnimation::None), nullptr);
    // A type_info cannot be copied, so the table keeps a reference. The objects typeid refers to
    // live until the program ends.
    struct ShowCase {
        ShowAnimation value;
        const std::type_info& type;
    };
    // The class names do not all follow the enum: a show SlideDown is made by SlidingBottom, while
    // the hide table below uses SlidingDown.
    const ShowCase showCases[] = {
        {ShowAnimation::SlideRight, typeid(ShowAnimations::SlidingRight)},
        {ShowAnimation::SlideLeft, typeid(ShowAnimations::SlidingLeft)},
        {ShowAnimation::SlideUp, typeid(ShowAnimations::SlidingUp)},
        {ShowAnimation::SlideDown, typeid(ShowAnimations::SlidingBottom)},
        {ShowAnimation::FadeIn, typeid(ShowAnimations::Appearing)},
    };
    for (const ShowCase& c : showCases) {
        auto a = show.Create(c.value);
        auto b = show.Create(c.value);
        // Must stop the test on null, because typeid on a dereferenced null pointer throws.
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(typeid(*a) == c.type) << EnumName(c.value);
        // Both objects are alive here, so different addresses prove that the factory made a new
        // one instead of handing out a shared one.
        EXPECT_NE(a, b);
    }
    struct HideCase {
        HideAnimation value;
        const std::type_info& type;
    };
    const HideCase hideCases[] = {
        {HideAnimation::SlideRight, typeid(HideAnimations::SlidingRight)},
        {HideAnimation::SlideLeft, typeid(HideAnimations::SlidingLeft)},
        {HideAnimation::SlideUp, typeid(HideAnimations::SlidingUp)},
        {HideAnimation::SlideDown, typeid(HideAnimations::SlidingDown)},
        {HideAnimation::FadeOut, typeid(HideAnimations::Disappearing)},
    };
    for (const HideCase& c : hideCases) {
        auto a = hide.Create(c.value);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(typeid(*a) == c.type) << EnumName(c.value);
    }
}

TEST_F(UIAnimationSystemTest, ConfiguredTablesHoldExactlyTheGamesPairs) {
    // Any operation configures the tables.
    UIAnimationSystem::RemoveAnimatingView(nullptr);
    // In a pair `first` is the hide animation of what leaves and `second` the show animation of
    // what enters.
    ScreenTransitionAnimationsMap<Screen>::AnimationsPair transition;
    ASSERT_TRUE(ScreenTransitionAnimationsMap<Screen>::TryGet(Screen::MainMenu, Screen::Game, transition));
    EXPECT_EQ(transition.first.animationType, HideAnimation::FadeOut);
    EXPECT_FLOAT_EQ(transition.first.animationData.duration, 0.25f);
    EXPECT_EQ(transition.second.animationType, ShowAnimation::FadeIn);
    EXPECT_FLOAT_EQ(transition.second.animationData.duration, 0.5f);
    // Entries have a direction: the one from MainMenu to Game says nothing about the way back, and
    // a screen has none to itself.
    EXPECT_FALSE(ScreenTransitionAnimationsMap<Screen>::TryGet(Screen::Game, Screen::MainMenu, transition));
    EXPECT_FALSE(ScreenTransitionAnimationsMap<Screen>::TryGet(Screen::Game, Screen::Game, transition));

    struct PopupCase {
        Popup popup;
        ShowAnimation show;
        HideAnimation hide;
    };
    // Each popup leaves the way it came. Shop moves left into place from the right edge and moves
    // right to go out again.
    const PopupCase popups[] = {
        {Popup::Room, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::Shop, ShowAnimation::SlideLeft, HideAnimation::SlideRight},
        {Popup::Level, ShowAnimation::SlideRight, HideAnimation::SlideLeft},
        {Popup::Skins, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::Statistic, ShowAnimation::SlideDown, HideAnimation::SlideUp},
        {Popup::Reinvest, ShowAnimation::SlideUp, HideAnimation::SlideDown},
        {Popup::WelcomeBack, ShowAnimation::SlideDown, HideAnimation::SlideUp},
        {Popup::Invest, ShowAnimation::SlideUp, HideAnimation::SlideDown},
    };
    using Map = PopupAnimationsMap<Screen, Popup>;
    for (const PopupCase& c : popups) {
        SCOPED_TRACE(UI::Views::EnumName(c.popup));
        Map::AnimationsPair pair;
        ASSERT_TRUE(Map::TryGet(c.popup, Screen::Game, pair));
        EXPECT_EQ(pair.second.animationType, c.show);
        EXPECT_EQ(pair.first.animationType, c.hide);
        EXPECT_FLOAT_EQ(pair.first.animationData.duration, 0.25f);
        EXPECT_FLOAT_EQ(pair.second.animationData.duration, 0.25f);
        // The screen is part of the key: the same popup has no animations over the main menu.
        EXPECT_FALSE(Map::TryGet(c.popup, Screen::MainMenu, pair));
    }
    Map::AnimationsPair none;
    EXPECT_FALSE(Map::TryGet(Popup::HScore, Screen::Game, none));
}

TEST_F(UIAnimationSystemTest, DeclaringAPairTwiceLogsAndKeepsTheFirst) {
    // Makes sure the game's own pairs are in the tables, so that the Add calls below are the
    // second declarations and not the first.
    UIAnimationSystem::RemoveAnimatingView(nullptr);
    ScreenTransitionAnimationsMap<Screen>::Add(
        Screen::MainMenu, Screen::Game, AnimationUtils::CreateAnimationInfo(HideAnimation::SlideUp, 1.0f),
        AnimationUtils::CreateAnimationInfo(ShowAnimation::SlideUp, 1.0f));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "Transition animations between screen \"MainMenu\" and \"Game\" has already declared!"));
    // The argument order differs from the screen table: here the show animation comes first, there
    // the hide. The stored pair has hide first in both.
    PopupAnimationsMap<Screen, Popup>::Add(Popup::Shop, Screen::Game,
                                           AnimationUtils::CreateAnimationInfo(ShowAnimation::FadeIn, 1.0f),
                                           AnimationUtils::CreateAnimationInfo(HideAnimation::FadeOut, 1.0f));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "Popup's \"Shop\" show and hide animations has already declared for screen Game"));
    PopupAnimationsMap<Screen, Popup>::AnimationsPair pair;
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // argument at the comma between the template arguments.
    ASSERT_TRUE((PopupAnimationsMap<Screen, Popup>::TryGet(Popup::Shop, Screen::Game, pair)));
    // SlideLeft is the configured value; FadeIn would mean that the second declaration had
    // replaced it.
    EXPECT_EQ(pair.second.animationType, ShowAnimation::SlideLeft);
}

TEST_F(UIAnimationSystemTest, PopupShownWithoutAnEntryKeepsWhereItsLastAnimationLeftIt) {
    EnterGame();
    TestPopupView* shop = AddPopup(Popup::Shop);
    mediator->OpenShopPopup();
    // A 0.25 s slide needs 15 steps and a frame to complete, so 20 frames finish the opening here
    // and the closing below.
    Frames(20);
    shop->Close();
    Frames(20);
    ASSERT_FALSE(shop->IsVisible());
    // Off-canvas to the right until a show animation sets a start place.
    EXPECT_EQ(Position(shop), Vector2(CanvasWidth, 0));
    // Over the main menu Shop has no table entry, so it opens without an animation and nothing
    // sets its position.
    mediator->ShowMainMenuScreen();
    mediator->OpenShopPopup();
    Frames(20);
    // IsVisible() reports the view's own state, not whether it lies within the canvas: here it is
    // true while the view stands a full width to the right.
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_EQ(Position(shop), Vector2(CanvasWidth, 0));
}

}  // namespace
}  // namespace Brisko::Testing
