/*
 * Records draw calls into a RenderList and reads back what the list stored; nothing is rendered.
 * UI items keep the order of the calls, and each carries a kind and an opacity, while the details
 * sit in separate arrays such as Quads, TextRuns and Glyphs. Clips and group opacity are stacks
 * that take effect at the moment of recording, so pushes and pops must pair up around the draws
 * they are meant for. The tests also pin down which inputs must leave no item behind.
 */
#include "engine/render/RenderList.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Engine {
namespace {

// Reduces the list to the kinds of its items, so that a whole sequence can be compared in one
// expectation.
std::vector<UiItemKind> Kinds(const RenderList& list) {
    std::vector<UiItemKind> kinds;
    for (const UiItem& item : list.UiItems()) {
        kinds.push_back(item.kind);
    }
    return kinds;
}

TEST(RenderListTest, RecordsTheTwoPassesInOrder) {
    // Set before the load, so that the font is looked up in the data folder of the source tree.
    Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    auto font = Font::Load(Font::RegularPath, std::make_shared<GlyphAtlas>());
    // The font is dereferenced below, so the test cannot go on without it.
    ASSERT_TRUE(font);
    RenderList list;
    Camera3D camera;
    camera.view = Matrix4x4::LookAt({0, 2, -5}, {0, 0, 0}, Vector3::Up());
    camera.projection = Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.1f, 100);
    list.SetCamera(camera);
    list.DrawMesh(Mesh::Shared(PrimitiveType::Box), Matrix4x4::Identity(), Color(1, 0, 0));
    list.DrawMesh(nullptr, Matrix4x4::Identity(), Color(1, 0, 0));  // ignored with an error
    RoundedRect card;
    card.rect = {10, 20, 200, 100};
    card.radii = CornerRadii::All(16);
    card.shadow = {{0, -8}, 16, Color(0, 0, 0, 0.35f)};
    list.DrawRoundedRect(card);
    list.PushClip({0, 0, 100, 100});
    list.DrawText(*font, 24, {12, 40}, Color::Black(), "Shop");
    list.DrawText(*font, 24, {12, 40}, Color::Black(), "   ");  // nothing to draw, no item
    auto pixels = std::make_shared<Image>(4, 4);
    list.DrawImage({{0, 0, 32, 32}, pixels});
    list.PopClip();
    list.DrawRect({0, 0, 5, 5}, Color::White(), 2, 0.5f);

    EXPECT_TRUE(list.HasCamera());
    // Two meshes were submitted, but the null one must leave no entry.
    ASSERT_EQ(list.MeshDraws().size(), 1u);
    EXPECT_EQ(list.MeshDraws()[0].mesh->Name(), "Box");
    // Clip changes are items in the same sequence as the draws, so a reader of the list meets them
    // at the right moment. The mesh and the blank text do not appear.
    EXPECT_EQ(Kinds(list),
              (std::vector<UiItemKind>{UiItemKind::RoundedRect, UiItemKind::PushClip, UiItemKind::Text,
                                       UiItemKind::Image, UiItemKind::PopClip, UiItemKind::RoundedRect}));
    ASSERT_EQ(list.TextRuns().size(), 1u);
    EXPECT_EQ(list.TextRuns()[0].glyphCount, 4u);
    EXPECT_EQ(list.TextRuns()[0].atlas, font->Atlas().Texture());
    // Equal to the four glyphs of "Shop", so the blank text left no glyphs behind either.
    EXPECT_EQ(list.Glyphs().size(), 4u);
    // A plain rectangle is stored as a rounded one with the same radius at all corners. The card
    // took entry 0, so this is entry 1.
    EXPECT_EQ(list.RoundedRects()[1].radii, CornerRadii::All(2));
    EXPECT_FLOAT_EQ(list.UiItems().back().opacity, 0.5f);

    list.Clear();
    EXPECT_FALSE(list.HasCamera());
    EXPECT_TRUE(list.UiItems().empty());
    EXPECT_TRUE(list.MeshDraws().empty());
    EXPECT_TRUE(list.Glyphs().empty());
}

// An outlined text is its grown copy in the outline's colour, then the text; without an outline colour or
// width, the text alone.
TEST(RenderListTest, OutlinedTextDrawsAGrownCopyUnderTheText) {
    Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    auto font = Font::Load(Font::BoldPath, std::make_shared<GlyphAtlas>());
    ASSERT_TRUE(font);
    const Color gold(1, 0.8f, 0.2f), brown(0.23f, 0.12f, 0.02f);
    struct Case {
        Color outline;
        float width;
        size_t runs;
    };
    // An outline needs both a visible colour and a width: brown at width 3 gives two runs, while a
    // clear colour or width 0 gives one.
    for (const Case& c : {Case{brown, 3, 2}, Case{Color::Clear(), 3, 1}, Case{brown, 0, 1}}) {
        RenderList list;
        list.DrawOutlinedText(*font, 40, {20, 30}, gold, c.outline, c.width, "+12", 0.5f);
        ASSERT_EQ(list.TextRuns().size(), c.runs);
        // The outline is recorded first so that the text covers it, which makes the text the last
        // run in all three cases.
        EXPECT_EQ(list.TextRuns().back().color, gold);
        for (const UiItem& item : list.UiItems()) {
            EXPECT_FLOAT_EQ(item.opacity, 0.5f);
        }
        if (c.runs == 2) {
            const TextRun &edge = list.TextRuns()[0], &text = list.TextRuns()[1];
            EXPECT_EQ(edge.color, brown);
            // The loop below uses one index for both runs, so their lengths must match before it
            // starts.
            ASSERT_EQ(edge.glyphCount, text.glyphCount);
            for (std::uint32_t i = 0; i < text.glyphCount; ++i) {
                // Runs share one glyph array, and firstGlyph is where each run starts in it.
                const Rect e = list.Glyphs()[edge.firstGlyph + i].screen;
                const Rect t = list.Glyphs()[text.firstGlyph + i].screen;
                // Each outline glyph reaches the outline's width past its text glyph: one starting
                // at x 50 would have an outline starting at 47.
                EXPECT_FLOAT_EQ(e.XMin(), t.XMin() - 3);
                EXPECT_FLOAT_EQ(e.YMax(), t.YMax() + 3);
            }
        }
    }
}

TEST(RenderListTest, GroupOpacityMultipliesAndNestedClipsIntersect) {
    RenderList list;
    list.PushOpacity(0.5f);
    list.DrawRect({0, 0, 1, 1}, Color::White(), 0, 0.5f);
    list.PushOpacity(0.5f);
    list.DrawRect({0, 0, 1, 1}, Color::White());
    list.PopOpacity();
    list.DrawRect({0, 0, 1, 1}, Color::White());
    list.PopOpacity();
    list.DrawRect({0, 0, 1, 1}, Color::White(), 0, 7);  // clamped to 1
    std::vector<float> opacities;
    for (const UiItem& item : list.UiItems()) {
        opacities.push_back(item.opacity);
    }
    // In order: 0.5 x 0.5, then 0.5 x 0.5 x 1, then 0.5 once the inner group is popped, then 7 cut
    // to 1. Halves and quarters are exact in binary, so plain equality works.
    EXPECT_EQ(opacities, (std::vector<float>{0.25f, 0.25f, 0.5f, 1.0f}));

    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 80, 100, 100});
    // The first clip ends at 100 on both axes and the second starts at (50, 80), which leaves 50 x
    // 20.
    EXPECT_EQ(list.CurrentClip(), Rect(50, 80, 50, 20));
    list.PushClip({200, 200, 10, 10});  // disjoint: an empty clip hides everything inside
    EXPECT_EQ(list.CurrentClip().width, 0);
    list.PopClip();
    list.PopClip();
    EXPECT_EQ(list.CurrentClip(), Rect(0, 0, 100, 100));
    list.PopClip();
    EXPECT_FALSE(list.HasClip());
    // The stack is empty by now, yet all three clips stay stored: Clips() holds what was pushed,
    // not what is active.
    EXPECT_EQ(list.Clips().size(), 3u);
}

TEST(RenderListTest, UnbalancedPopsAndEmptyImagesAreIgnored) {
    RenderList list;
    LogCapture log;
    // In a debug build the call runs in a child process that must die with this message. With
    // NDEBUG it runs right here and must return, and the final check that the list is empty then
    // covers it too.
    EXPECT_DEBUG_DEATH(list.PopClip(), "PopClip without a matching PushClip");
    EXPECT_DEBUG_DEATH(list.PopOpacity(), "PopOpacity without a matching PushOpacity");
    list.DrawImage({{0, 0, 10, 10}, nullptr});
    // An Image that exists but has no pixels is turned away just like a null one.
    list.DrawImage({{0, 0, 10, 10}, std::make_shared<Image>()});
    EXPECT_TRUE(list.UiItems().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderList: image draw without pixels ignored"));
}

// A line is one quad along it, reaching half its width past both points (round ends) plus a pixel of
// anti-aliased edge; its local box is the line's own, unrotated.
TEST(RenderListTest, LinesAreThinQuadsAlongTheirSegment) {
    RenderList list;
    list.DrawLine({10, 10}, {10, 30}, 4, Color::White(), 0.5f);
    // Both segments are 50 long, from 3-4-5 triangles. Together with the line above they make the
    // three quads expected.
    const std::vector<Vector2> points{{0, 0}, {30, 40}, {60, 0}};
    list.DrawPolyline(points, 2, Color::White());
    ASSERT_EQ(Kinds(list), (std::vector<UiItemKind>(3, UiItemKind::Quad)));
    EXPECT_FLOAT_EQ(list.UiItems()[0].opacity, 0.5f);

    const UiQuad& vertical = list.Quads()[0];
    const Rect bounds = vertical.Bounds();
    // Half the width of 4 plus one pixel of soft edge gives 3, so the quad spans x 7 to 13 and y 7
    // to 33.
    EXPECT_NEAR(bounds.XMin(), 10 - 3, 1e-4f);
    EXPECT_NEAR(bounds.XMax(), 10 + 3, 1e-4f);
    EXPECT_NEAR(bounds.YMin(), 10 - 3, 1e-4f);
    EXPECT_NEAR(bounds.YMax(), 30 + 3, 1e-4f);
    // Half the length of 20 plus the round end of 2. The soft edge widens the corners but is not
    // part of this size.
    EXPECT_FLOAT_EQ(vertical.halfSize.x, 10 + 2);
    EXPECT_FLOAT_EQ(vertical.halfSize.y, 2);
    EXPECT_FLOAT_EQ(vertical.radius, 2);

    // The slanted segment: each corner's local place is its distance along and across the segment.
    const UiQuad& slanted = list.Quads()[1];
    const Vector2 centre{15, 20};
    for (int k = 0; k < 4; ++k) {
        const Vector2 d = slanted.corners[k] - centre;
        // Projects onto the segment's unit direction (30, 40) / 50 and onto its perpendicular. For
        // the end point d is (15, 20), which gives 25 along and 0 across.
        const float along = (d.x * 30 + d.y * 40) / 50, across = (-d.x * 40 + d.y * 30) / 50;
        EXPECT_NEAR(along, slanted.local[k].x, 1e-3f);
        EXPECT_NEAR(across, slanted.local[k].y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(slanted.halfSize.x, 25 + 1);
}

// An area is one slice per segment down to the baseline; neighbours share their edge exactly.
TEST(RenderListTest, AreasAreSlicesThatShareTheirEdges) {
    RenderList list;
    const std::vector<Vector2> points{{0, 10}, {20, 50}, {40, 30}};
    list.DrawArea(points, 5, Color(1, 0, 0, 0.3f));
    ASSERT_EQ(list.Quads().size(), 2u);
    const UiQuad& left = list.Quads()[0];
    const UiQuad& right = list.Quads()[1];
    // A slice's corners run from the baseline at its left, up to the left point, over to the right
    // point and down to the baseline again. The shared edge at x 20 is therefore corners 2 and 3
    // of the left slice and corners 1 and 0 of the right one.
    EXPECT_EQ(left.corners[2], right.corners[1]);
    EXPECT_EQ(left.corners[3], right.corners[0]);
    EXPECT_EQ(left.corners[0], (Vector2{0, 5}));
    EXPECT_EQ(right.corners[2], (Vector2{40, 30}));

    // Appended lists keep pointing at their own quads.
    RenderList frame;
    // Takes quad 0 of the frame, so the appended items must have their indices moved up by one.
    // Unmoved, the last item would point at quad 1, the left slice, whose corner 2 is (20, 50).
    frame.DrawLine({0, 0}, {1, 1}, 1, Color::White());
    frame.Append(list);
    ASSERT_EQ(frame.UiItems().size(), 3u);
    EXPECT_EQ(frame.Quads()[frame.UiItems()[2].index].corners[2], (Vector2{40, 30}));
}

// Points that are not numbers, no width and backwards slices draw nothing.
TEST(RenderListTest, BadLineInputDrawsNothing) {
    RenderList list;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    list.DrawLine({0, 0}, {nan, 1}, 2, Color::White());
    list.DrawLine({0, 0}, {5, 5}, 0, Color::White());
    list.DrawLine({0, 0}, {5, 5}, std::numeric_limits<float>::infinity(), Color::White());
    // The first step goes back from x 10 to 0 and the second ends at a point that is not a number,
    // so neither makes a slice.
    const std::vector<Vector2> backwards{{10, 0}, {0, 5}, {nan, 3}};
    list.DrawArea(backwards, 0, Color::White());
    // One point makes no segment.
    list.DrawPolyline(std::vector<Vector2>{{1, 1}}, 2, Color::White());
    EXPECT_TRUE(list.UiItems().empty());
}

}  // namespace
}  // namespace Engine
