/*
 * Drives a scroll list and a slider through simulated touches, mouse wheel and direct setters,
 * then checks where their rectangles end up. Two fixtures build the widgets on a fresh canvas for
 * each test. Input is queued on the runtime and takes effect when a frame is stepped, so each
 * press, move, release or wheel turn is followed by Step before anything is checked. Setters on
 * the widgets are checked straight away in several places, without a frame between.
 */
#include "UiTestCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace Engine {
namespace {

struct ScrollFixture : ::testing::Test {
    Runtime runtime;
    UiTestCanvas ui{runtime};
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    UI::ScrollRect* scroll = nullptr;

    void SetUp() override {
        // A 300 x 200 window at (0, 300) onto a 600-tall list.
        viewport = ui.Add("viewport", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 300}, {300, 200});
        viewport->GetGameObject()->AddComponent<UI::RectMask2D>();
        scroll = viewport->GetGameObject()->AddComponent<UI::ScrollRect>();
        // Anchored and pivoted at the viewport's top edge, so the content's anchored y is the
        // distance scrolled: 0 at the top, 600 - 200 = 400 at the bottom.
        content = ui.Add("content", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
        scroll->SetContent(content);
        // Without coasting, the offset after a drag depends only on how far the pointer moved.
        scroll->SetInertia(false);
    }
    // Plays one touch from press to release with a frame after each event, so the widgets see
    // every stage separately. A move from 350 to 450 in 4 steps passes through 375, 400, 425 and
    // 450.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input& input = runtime.GetInput();
        input.PressTouch(0, from);
        runtime.Step(0.016);
        for (int i = 1; i <= steps; ++i) {
            input.MoveTouch(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            runtime.Step(0.016);
        }
        input.ReleaseTouch(0, to);
        runtime.Step(0.016);
    }
};

struct DragCase {
    float dragBy;          // pointer movement, upward positive
    float expectedOffset;  // content's anchored y afterwards
    // 1 at the top and 0 at the bottom: an offset of 100 out of 400 gives 1 - 0.25 = 0.75.
    float expectedNormalized;
};
// Test names print the case, not its bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << "drag by " << c.dragBy;
}

// ScrollFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScrollDrags : public ScrollFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDrags, DraggingMovesTheContentWithinItsBounds) {
    const DragCase& c = GetParam();
    Drag({150, 350}, {150, 350 + c.dragBy}, 4);
    EXPECT_NEAR(content->AnchoredPosition().y, c.expectedOffset, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.expectedNormalized, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-4f);
}

// 900 stops at the end of the 400-unit travel and -100 at the top. A movement of 5 is too short to
// count as a drag, yet a drag of 100 moves the content by the full 100.
INSTANTIATE_TEST_SUITE_P(Table, ScrollDrags,
                         ::testing::Values(DragCase{100, 100, 0.75f}, DragCase{400, 400, 0},
                                           DragCase{900, 400, 0}, DragCase{-100, 0, 1}, DragCase{5, 0, 1}));

TEST_F(ScrollFixture, TheWheelScrollsAndStopsAtTheEnds) {
    runtime.GetInput().MoveMouse({150, 400});
    // A wheel step is worth 40 units, and negative steps go down the list: 2 * 40 = 80.
    runtime.GetInput().Scroll({0, -2});
    runtime.Step(0.016);
    EXPECT_NEAR(content->AnchoredPosition().y, 80, 0.01f);
    runtime.GetInput().Scroll({0, 1});
    runtime.Step(0.016);
    EXPECT_NEAR(content->AnchoredPosition().y, 40, 0.01f);
    // Ten steps up would pass the top by 360, so the offset stops at 0.
    runtime.GetInput().Scroll({0, 10});
    runtime.Step(0.016);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
    // The wheel over something else does not scroll the list.
    runtime.GetInput().MoveMouse({400, 100});
    runtime.GetInput().Scroll({0, -3});
    runtime.Step(0.016);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollFixture, NormalizedPositionMovesTheContentAndShortContentStaysPut) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 400, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 0.01f);

    // Content shorter than the view stays at the top, however it is dragged.
    content->SetSizeDelta({0, 120});
    runtime.Step(0.016);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
    Drag({150, 350}, {150, 450}, 3);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollFixture, ContentCoastsAfterAFlickAndSlowsDown) {
    scroll->SetInertia(true);
    // 30 units a frame, quick enough to leave some speed at release.
    Drag({150, 310}, {150, 400}, 3);
    const float afterRelease = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0);
    runtime.RunFrames(5, 0.016);
    EXPECT_GT(content->AnchoredPosition().y, afterRelease);
    // About 9.6 seconds. The speed must reach exactly 0, not just shrink towards it, and coasting
    // must not pass the end at 400.
    runtime.RunFrames(600, 0.016);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(content->AnchoredPosition().y, 400.01f);
}

struct SliderFixture : ::testing::Test {
    Runtime runtime;
    UiTestCanvas ui{runtime};
    UI::Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;

    void SetUp() override {
        RectTransform* rt = ui.Add("slider", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 40});
        slider = rt->GetGameObject()->AddComponent<UI::Slider>();
        fill = ui.Add("fill", rt, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
        // Spans the slider and has no image; the handle's anchors are measured against it.
        RectTransform* area = ui.Add("area", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
        // The centred pivot puts the middle of the handle, not its edge, on the value's position.
        handle = ui.Add("handle", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {30, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetRange(0, 10);
    }
};

TEST_F(SliderFixture, ValuesClampRoundAndMoveTheFillAndHandle) {
    std::vector<float> seen;
    slider->OnValueChanged.Add([&](float v) { seen.push_back(v); });
    slider->SetValue(2.5f);
    // 2.5 of 10 is a quarter of 200, so the fill is 50 wide and the handle is centred at 150,
    // starting at 150 - 15 = 135.
    EXPECT_TRUE(RectNear(fill->ScreenRect(), {100, 100, 50, 40}));
    EXPECT_TRUE(RectNear(handle->ScreenRect(), {135, 100, 30, 40}));
    slider->SetValue(25);
    EXPECT_EQ(slider->Value(), 10);
    // NaN fails every comparison, so an ordinary clamp can let it through; here it has to become
    // the minimum.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->Value(), 0);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->Value(), 4);
    slider->SetValueWithoutNotify(7);
    // The clamped and rounded values are reported, not the requested ones, and the silent 7 is
    // absent.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10, 0, 4}));
    EXPECT_NEAR(slider->NormalizedValue(), 0.7f, 1e-6f);
}

TEST_F(SliderFixture, PressingAndDraggingSetTheValueUnderThePointer) {
    runtime.GetInput().PressTouch(0, {150, 120});
    runtime.Step(0.016);
    // The pointer is 50 along a track of 200, so the value is 50 / 200 * 10 = 2.5.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4f);
    // Two pixels are worth 0.1. The slider follows even this small move, while the list ignores a
    // drag of 5.
    runtime.GetInput().MoveTouch(0, {152, 120});
    runtime.Step(0.016);
    EXPECT_NEAR(slider->Value(), 2.6f, 1e-4f);
    runtime.GetInput().MoveTouch(0, {500, 120});
    runtime.Step(0.016);
    EXPECT_EQ(slider->Value(), 10);
    runtime.GetInput().ReleaseTouch(0, {500, 120});
    runtime.Step(0.016);

    slider->SetInteractable(false);
    // On an interactable slider this press would set 0.5.
    runtime.GetInput().PressTouch(0, {110, 120});
    runtime.Step(0.016);
    EXPECT_EQ(slider->Value(), 10);
}

}  // namespace
}  // namespace Engine
