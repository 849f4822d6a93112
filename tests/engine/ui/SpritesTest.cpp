/*
 * Checks that icons described in JSON become pixel images, that mistakes in a description are
 * logged with their exact place, and that the distance function behind the shapes is right. The
 * first two tests load text into the sprite registry and fetch the results by name. The table test
 * calls the rasteriser's SignedDistance directly, with no runtime or registry.
 */
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/IconRasterizer.h"
#include "engine/ui/Sprites.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Sprites, IconsAreDrawnFromShapesWithSoftEdges) {
    Runtime runtime;
    // A size is one number for a square or a pair for width and height. Shapes apply in order, so
    // the erasing circle cuts into the rectangle listed before it.
    const int added = UI::Sprites::LoadIconsFromText(R"({"icons": {
        "dot": {"size": 32, "shapes": [{"circle": [16, 16, 10.3], "fill": "#FFC233", "stroke": "#4A3222", "width": 2}]},
        "holed": {"size": [20, 10], "shapes": [{"rect": [0, 0, 20, 10, 2], "fill": "#2FA8F5"},
                                             {"circle": [10, 5, 3], "erase": true}]}
    }})",
                                                     "test icons");
    EXPECT_EQ(added, 2);
    auto dot = UI::Sprites::Get("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->Width(), 32);
    const Color centre = dot->GetPixel(16, 16);
    EXPECT_NEAR(centre.r, 1.0f, 0.01f);
    EXPECT_NEAR(centre.a, 1.0f, 0.01f);
    // The pixel's centre is about 10.5 from the circle's centre, close to the radius of 10.3, so
    // the 2-wide stroke covers it and shows its own green instead of the fill's.
    EXPECT_NEAR(dot->GetPixel(16, 5).g, 0x32 / 255.0f, 0.05f);  // on the outline (y down from the top)
    EXPECT_EQ(dot->GetPixel(0, 0).a, 0);
    // Edge pixels are partly covered.
    bool partial = false;
    // The row through the middle crosses the outline on both sides; one blended pixel is enough to
    // prove the edge is not simply on or off.
    for (int x = 0; x < 32; ++x) {
        const float a = dot->GetPixel(x, 16).a;
        partial = partial || (a > 0.05f && a < 0.95f);
    }
    EXPECT_TRUE(partial);

    auto holed = UI::Sprites::Get("holed");
    ASSERT_TRUE(holed);
    EXPECT_EQ(holed->Height(), 10);
    // Inside the erased circle. The next pixel checked lies 8 to its left, outside the radius of
    // 3, and stays solid.
    EXPECT_LT(holed->GetPixel(10, 5).a, 0.05f);
    EXPECT_GT(holed->GetPixel(2, 5).a, 0.95f);
}

TEST(Sprites, BadDescriptionsAreReportedWithTheirPathAndTheRestLoads) {
    Runtime runtime;
    // Set up before loading, so that it catches the messages logged on the way.
    LogCapture log;
    const int added = UI::Sprites::LoadIconsFromText(R"({"icons": {
        "good": {"size": 8, "shapes": [{"circle": [4, 4, 3], "fill": "#FFFFFF"}]},
        "badsize": {"size": 0, "shapes": []},
        "badshape": {"size": 8, "shapes": [{"circle": [4, "x", 3]}, {"blob": [1]}, {"star": [1, 2]},
                                           {"circle": [4, 4, 3], "fill": "orange"}]}
    }})",
                                                     "ui/icons.json");
    // "good" and "badshape" count. A bad size drops the whole icon, but bad shapes do not, so
    // "badshape" is still registered.
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "ui/icons.json: icons.badsize.size: 0 is not a size from 1 to 1024"));
    // The path names the icon, the shape's index and the value's index, both from 0, so an author
    // can find the entry.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "ui/icons.json: icons.badshape.shapes[0].circle[1]: \"x\" is not a number"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "ui/icons.json: icons.badshape.shapes[1]: no shape kind (circle, rect, polygon, star, "
                     "line, arc or gear)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "ui/icons.json: icons.badshape.shapes[2].star: too few values (2)"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "ui/icons.json: icons.badshape.shapes[3].fill: \"orange\" is not a colour like \"#RRGGBB\""));
    EXPECT_TRUE(UI::Sprites::Get("badshape"));

    // Text that does not parse and files that are missing give 0 or false instead of an exception.
    EXPECT_EQ(UI::Sprites::LoadIconsFromText("{not json", "broken.json"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json: not valid JSON; no icons loaded"));
    EXPECT_EQ(UI::Sprites::LoadIcons("ui/missing.json"), 0);
    EXPECT_FALSE(UI::Sprites::LoadPng("x", "ui/missing.png"));
    EXPECT_EQ(UI::Sprites::Get(""), nullptr);
}

struct DistanceCase {
    // The numbers depend on the kind: a circle is centre and radius, a rect is corner, size and
    // corner radius, a polygon is x, y pairs, a line is its two ends, and an arc is centre, radius
    // and two angles in degrees. The last member, where given, is the stroke width.
    UI::IconShape shape;
    Vector2 point;
    // Negative inside, 0 on the edge, positive outside.
    float expected;
};
// Test names print the case, not its bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << "shape " << static_cast<int>(c.shape.kind) << " at " << c.point.x << "," << c.point.y;
}

class IconDistances : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(IconDistances, SignedDistanceIsNegativeInside) {
    const DistanceCase& c = GetParam();
    EXPECT_NEAR(UI::IconRasterizer::SignedDistance(c.shape, c.point), c.expected, 1e-3f);
}

using S = UI::IconShape;
// Points are picked so the nearest feature is known. (13, 14) is 3 and 4 past the square's corner,
// so 5 away. With corner radius 5, the arc's centre is (5, 5) and the old corner lies 5 * sqrt(2)
// - 5 outside. The line takes off half its width: 3 - 1 = 2. For (-10, 0), beyond the arc's sweep,
// the nearest point is its end at (0, 10).
INSTANTIATE_TEST_SUITE_P(
    Table, IconDistances,
    ::testing::Values(
        DistanceCase{{S::Kind::Circle, {10, 10, 5}}, {10, 10}, -5},
        DistanceCase{{S::Kind::Circle, {10, 10, 5}}, {18, 10}, 3},
        DistanceCase{{S::Kind::Rect, {0, 0, 10, 10, 0}}, {5, 5}, -5},
        DistanceCase{{S::Kind::Rect, {0, 0, 10, 10, 0}}, {13, 14}, 5},
        DistanceCase{{S::Kind::Rect, {0, 0, 10, 10, 5}}, {0, 0}, 5 * std::sqrt(2.0f) - 5},
        DistanceCase{{S::Kind::Polygon, {0, 0, 10, 0, 0, 10}}, {2, 2}, -2},
        DistanceCase{{S::Kind::Polygon, {0, 0, 10, 0, 0, 10}}, {-3, 5}, 3},
        DistanceCase{{S::Kind::Line, {0, 0, 10, 0}, Color::Clear(), Color::Clear(), 2}, {5, 3}, 2},
        DistanceCase{{S::Kind::Arc, {0, 0, 10, 0, 90}, Color::Clear(), Color::Clear(), 0}, {0, 12}, 2},
        DistanceCase{{S::Kind::Arc, {0, 0, 10, 0, 90}, Color::Clear(), Color::Clear(), 0},
                     {-10, 0},
                     10 * std::sqrt(2.0f)}));

}  // namespace
}  // namespace Engine
