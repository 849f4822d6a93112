/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen, and
 * how a canvas scaler turns reference units into pixels. The tests that need a canvas build their
 * own Runtime and UiTestCanvas, add rectangles under the root or under each other, and compare
 * ScreenRect with numbers worked out by hand. Rectangles start at their bottom-left corner, with y
 * upward. Without a CanvasScaler on the root, one unit is one pixel. Two tables drive the
 * parameterised tests; the others change rectangles step by step, so the order of their calls
 * matters.
 */
#include "UiTestCanvas.h"

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

struct PlacementCase {
    // Shown in test output and turned into the test's name, so it must stay unique once
    // punctuation and spaces become underscores.
    const char* name;
    // Same order as the arguments of UiTestCanvas::Add. Size is the anchor span plus sizeDelta:
    // "stretched with insets" gives 540 - 40 = 500 by 960 - 60 = 900. Its pivot lies at (270 - 10,
    // 480 - 10) = (260, 470), so the corner is (260 - 250, 470 - 450) = (10, 20).
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedScreen;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// A 540 x 960 screen, one canvas unit per pixel.
const PlacementCase kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455, 100, 50}},
    {"centred and moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {30, -40},
     {100, 50},
     {250, 415, 100, 50}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {430, 890, 100, 50}},
    {"top-left pivot at the centre anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {100, 50},
     {270, 430, 100, 50}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 500, 900}},
    {"header across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 120}, {20, 830, 500, 120}},
    {"middle half band", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}, {135, 460, 270, 40}},
    {"footer with bottom pivot", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}, {0, 0, 540, 200}},
};

class RectPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RectPlacement, ScreenRectFollowsAnchorsPivotAndSize) {
    const PlacementCase& c = GetParam();
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* rt =
        ui.Add(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    // No frame is stepped and no layout is requested first, so ScreenRect has to be right straight
    // after the setters.
    EXPECT_TRUE(RectNear(rt->ScreenRect(), c.expectedScreen));
    // The pivot sits at the anchored position from the anchor reference point.
    const Rect r = rt->GetRect();
    // GetRect is relative to the pivot, so its corner depends on pivot and size alone: pivot (0,
    // 1) with size 100 x 50 gives the corner (0, -50).
    EXPECT_NEAR(r.x, -c.pivot.x * r.width, 1e-3f);
    EXPECT_NEAR(r.y, -c.pivot.y * r.height, 1e-3f);
    EXPECT_EQ(rt->AnchoredPosition(), c.anchoredPosition);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "top-right" becomes
// "top_right".
INSTANTIATE_TEST_SUITE_P(Table, RectPlacement, ::testing::ValuesIn(kPlacements), [](const auto& testInfo) {
    std::string n = testInfo.param.name;
    for (char& ch : n) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

TEST(RectTransform, OffsetsAreTheEdgesMeasuredFromTheAnchors) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* rt = ui.Add("a", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With anchors on the parent's corners, the edges run from 10 to 540 - 30 = 510 and from 20 to
    // 960 - 40 = 920. Setting the second offset must leave the first edge where it was.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {10, 20, 500, 900}));
    EXPECT_EQ(rt->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vector2(-30, -40));
    // Size delta is OffsetMax - OffsetMin: (-30 - 10, -40 - 20).
    EXPECT_EQ(rt->SizeDelta(), Vector2(-40, -60));

    // The insets go left, right, bottom, top: the width loses 5 + 6 and the height 7 + 8.
    rt->Stretch(5, 6, 7, 8);
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {5, 7, 540 - 11, 960 - 15}));
}

TEST(RectTransform, NestedRectanglesAndEdgeInsets) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* card = ui.Add("card", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400});
    // Centred on the card's top-right corner, (400, 600), so it starts 20 units before it on both
    // axes.
    RectTransform* badge = ui.Add("badge", card, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    EXPECT_TRUE(RectNear(badge->ScreenRect(), {380, 580, 40, 40}));

    RectTransform* row = ui.Add("row", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Each call places one axis and must leave the other alone, so it takes two to fix the row.
    // The card's top is at 600, hence y = 600 - 20 - 50 = 530.
    row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 280);
    EXPECT_TRUE(RectNear(row->ScreenRect(), {110, 200 + 400 - 20 - 50, 280, 50}));
    // The opposite edges replace the earlier placement: y = 200 + 5, x = 400 - 15 - 100 = 285.
    row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 30);
    row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 100);
    EXPECT_TRUE(RectNear(row->ScreenRect(), {100 + 300 - 15 - 100, 205, 100, 30}));

    row->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60);
    EXPECT_NEAR(row->Size().x, 60, 1e-3f);
}

TEST(RectTransform, AnchoredPositionSurvivesAParentResizeAndTakesOverDirectMoves) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* panel = ui.Add("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    RectTransform* child = ui.Add("child", panel, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    EXPECT_TRUE(RectNear(child->ScreenRect(), {140, 140, 50, 50}));

    // The panel's top-right corner moves to (400, 300). The child keeps its 10-unit gap, so its
    // own corner goes to (390, 290) and its origin to (340, 240).
    panel->SetSizeDelta({400, 300});
    EXPECT_TRUE(RectNear(child->ScreenRect(), {340, 240, 50, 50}));
    EXPECT_EQ(child->AnchoredPosition(), Vector2(-10, -10));

    // Moving the transform itself (as the view animations do) is the new anchored position.
    const Vector3 local = child->LocalPosition();
    child->SetLocalPosition({local.x - 100, local.y, 0});
    EXPECT_EQ(child->AnchoredPosition(), Vector2(-110, -10));
    EXPECT_TRUE(RectNear(child->ScreenRect(), {240, 240, 50, 50}));

    // Changing anchors keeps the anchored position relative to the new anchors.
    child->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(child->AnchoredPosition(), Vector2(-110, -10));
    // The pivot is the child's top-right corner, now at (-110, -10) from the panel's origin;
    // taking off the size of 50 gives (-160, -60).
    EXPECT_TRUE(RectNear(child->ScreenRect(), {-160, -60, 50, 50}));
}

TEST(RectTransform, LocalPositionOfACentredChildIsTheOffsetToCentre) {
    // The animations rely on this: with the parent's pivot at its centre, a child whose rectangle is
    // centred in the parent has its pivot at ((pivot - 0.5) * size).
    Runtime runtime;
    UiTestCanvas ui(runtime);
    RectTransform* view = ui.Add("view", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(view->LocalPosition(), Vector3(0, 0, 0));
    RectTransform* popup = ui.Add("popup", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100});
    // The pivot is the popup's top-left corner. It lands at (270 - 100, 480 + 50) = (170, 530),
    // and the rectangle hangs 100 below it, which centres the popup.
    popup->SetAnchoredPosition({-100, 50});
    EXPECT_NEAR(popup->LocalPosition().x, (0 - 0.5f) * 200, 1e-4f);
    EXPECT_NEAR(popup->LocalPosition().y, (1 - 0.5f) * 100, 1e-4f);
    EXPECT_TRUE(RectNear(popup->ScreenRect(), {170, 430, 200, 100}));
}

struct ScalerCase {
    Vector2 screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float expectedScale;
    // When set, a screen taller in shape than the reference is scaled by its width alone.
    bool keepReferenceWidth = false;
};
// Test names print the case, not its bytes.
void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << c.screen.x << "x" << c.screen.y << " match " << c.match << (c.keepReferenceWidth ? " keep" : "");
}

class CanvasScaling : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScaling, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
    const ScalerCase& c = GetParam();
    Runtime runtime;
    UiTestCanvas ui(runtime, static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    // The scaler goes on the same object as the Canvas whose scale it sets.
    auto* scaler = ui.root->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(c.match);
    scaler->SetKeepReferenceWidth(c.keepReferenceWidth);
    // Applies the new scaler settings at once, so the scale can be read without stepping a frame.
    ui.canvas->Refresh();
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.expectedScale, 1e-4f);
    const Vector2 size = ui.canvas->RectSize();
    // The canvas is measured in units, not pixels: 540 pixels at scale 0.5 make 1080 units.
    EXPECT_NEAR(size.x, c.screen.x / c.expectedScale, 0.01f);
    EXPECT_NEAR(size.y, c.screen.y / c.expectedScale, 0.01f);
    // A full-screen child covers the window exactly, whatever the scale.
    RectTransform* full = ui.Add("full", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_TRUE(RectNear(full->ScreenRect(), {0, 0, c.screen.x, c.screen.y}, 0.05f));
}

// The blend is a geometric mean at match 0.5. For 1080 x 960 the ratios are 1 and 0.5, and sqrt(1
// * 0.5) = 0.7071, where a plain average would give 0.75. For 1440 x 3200 they are 1.3333 and
// 1.6667, giving 1.4907, or 1.3333 when the reference width is kept.
INSTANTIATE_TEST_SUITE_P(Table, CanvasScaling,
                         ::testing::Values(ScalerCase{{1080, 1920}, 0, 1}, ScalerCase{{540, 960}, 0, 0.5f},
                                           ScalerCase{{540, 960}, 1, 0.5f}, ScalerCase{{1080, 960}, 0, 1},
                                           ScalerCase{{1080, 960}, 1, 0.5f},
                                           ScalerCase{{1080, 960}, 0.5f, 0.70710678f},
                                           ScalerCase{{2160, 3840}, 0.5f, 2},
                                           // A tall phone keeps the reference width; a wide window and
                                           // the reference aspect blend as before.
                                           ScalerCase{{1440, 3200}, 0.5f, 1.49071198f},
                                           ScalerCase{{1440, 3200}, 0.5f, 1440.0f / 1080, true},
                                           ScalerCase{{960, 540}, 0.5f, 0.5f, true},
                                           ScalerCase{{540, 960}, 0.5f, 0.5f, true}));

TEST(CanvasScaling, ResizingTheWindowResizesTheCanvas) {
    Runtime runtime;
    UiTestCanvas ui(runtime);
    auto* scaler = ui.root->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    RectTransform* button = ui.Add("button", nullptr, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 120});
    runtime.Step(0.016);
    // Both ratios are 0.5, so the match setting makes no difference. The 400-unit button is 200
    // pixels wide and starts at 270 - 100 = 170.
    EXPECT_TRUE(RectNear(button->ScreenRect(), {170, 50, 200, 60}));
    runtime.GetDisplay().SetSize(1080, 1920);
    // Only the display was told of the new size; the step has to carry it to the canvas and the
    // button.
    runtime.Step(0.016);
    EXPECT_TRUE(RectNear(button->ScreenRect(), {340, 100, 400, 120}));
}

TEST(CanvasScaling, DegenerateSizesFallBackToOne) {
    // ComputeScaleFactor needs only the size and the scaler's settings, so no canvas is built. A
    // zero or negative side has no usable ratio or logarithm, and a scale of 1 keeps later
    // divisions by it finite.
    CanvasScaler scaler;
    EXPECT_EQ(scaler.ComputeScaleFactor({0, 0}), 1);
    EXPECT_EQ(scaler.ComputeScaleFactor({-5, 100}), 1);
    scaler.SetReferenceResolution({0, 1920});
    EXPECT_EQ(scaler.ComputeScaleFactor({540, 960}), 1);
}

}  // namespace
}  // namespace Engine
