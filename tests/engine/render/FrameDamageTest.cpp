// What CompareFrames finds between the frame on screen and the next one: nothing for the same picture or a
// move below the tolerance, the old and new places of what changed, everything when the camera or the clear
// colour changed.

#include "engine/render/FrameDamage.h"

#include "engine/render/Image.h"
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Engine {
namespace {

const Vector2 Surface(540, 960);

// A small screen: a backdrop, a button, a picture and a clipped list row.
void Screen(RenderList& list, const std::shared_ptr<Image>& picture, Rect button = Rect(100, 100, 80, 40),
            Color buttonColor = Color::White()) {
    list.Clear();
    list.SetClearColor(Color::Black());
    list.DrawRect(Rect(0, 0, 540, 300), Color::FromRGBA8(0x3B, 0x2C, 0x57));
    list.DrawRect(button, buttonColor, 8);
    list.DrawImage({Rect(300, 100, 64, 64), picture});
    list.PushClip(Rect(0, 400, 540, 200));
    list.DrawRect(Rect(20, 420, 500, 60), Color::FromRGBA8(0xFF, 0xF3, 0xE0), 12);
    list.PopClip();
}

// Sums the rectangles one by one, so a pixel lying in two of them would count twice. The limits in
// the table below are therefore limits on the sum, not on the union.
float Pixels(const FrameDamage& damage) {
    float pixels = 0;
    for (const Rect& r : damage.Rects()) {
        pixels += r.width * r.height;
    }
    return pixels;
}

// True when one single rectangle holds the whole area, shared edges included. An area covered by
// two rectangles jointly does not count.
bool Covers(const FrameDamage& damage, Rect area) {
    for (const Rect& r : damage.Rects()) {
        if (r.XMin() <= area.XMin() && r.YMin() <= area.YMin() && r.XMax() >= area.XMax() &&
            r.YMax() >= area.YMax()) {
            return true;
        }
    }
    return false;
}

TEST(FrameDamageTest, DamageIsWhereTheFramesDiffer) {
    auto picture = std::make_shared<Image>(4, 4, PixelFormat::RGBA8);
    RenderList before;
    Screen(before, picture);

    struct Case {
        const char* name;
        // Runs when the loop reaches the case, not when the table is built. That delay matters for
        // the last entry, which changes the picture that the cases before it still need unchanged.
        std::function<void(RenderList&)> after;
        // None and Full are judged by Empty() and IsFull() alone; the two fields below are read
        // just for Areas.
        enum { None, Areas, Full } expected;
        std::vector<Rect> covered;  // areas the damage must hold
        // Upper limit on the damage, so that an answer which is correct but wasteful fails too.
        // The moved button spans x 100 to 220 and y 100 to 140, which is 120 x 40; 130 * 50 leaves
        // five pixels of margin on each side.
        float maxPixels;
    } cases[] = {
        {"the same picture", [&](RenderList& l) { Screen(l, picture); }, Case::None, {}, 0},
        {"a move below a quarter pixel",
         [&](RenderList& l) { Screen(l, picture, Rect(100.2f, 100, 80, 40)); },
         Case::None,
         {},
         0},
        {"the button moved",
         [&](RenderList& l) { Screen(l, picture, Rect(140, 100, 80, 40)); },
         Case::Areas,
         {Rect(100, 100, 80, 40), Rect(140, 100, 80, 40)},
         130 * 50},
        {"the button's colour",
         [&](RenderList& l) {
             // Place and size stay the same here, so the colour alone has to be noticed. The limit
             // of 90 * 50 is the 80 x 40 button with five pixels around it.
             Screen(l, picture, Rect(100, 100, 80, 40), Color::FromRGBA8(0xFF, 0xC2, 0x33));
         },
         Case::Areas,
         {Rect(100, 100, 80, 40)},
         90 * 50},
        {"a row added inside the clip",
         [&](RenderList& l) {
             // The first items match the frame before one for one and the new ones follow at the
             // end. The limit is the clip's own 540 x 200 plus one, so the damage may fill the
             // clip but not spread over the rest of the screen.
             Screen(l, picture);
             l.PushClip(Rect(0, 400, 540, 200));
             l.DrawRect(Rect(20, 500, 500, 60), Color::White(), 12);
             l.PopClip();
         },
         Case::Areas,
         {Rect(20, 500, 500, 60)},
         540 * 200 + 1},
        {"the clear colour",
         [&](RenderList& l) {
             // Screen sets a black clear colour itself, so the white one has to come after it.
             Screen(l, picture);
             l.SetClearColor(Color::White());
         },
         Case::Full,
         {},
         0},
        {"a camera appears",
         [&](RenderList& l) {
             // Screen starts with Clear, which also drops the camera, so the camera has to be set
             // afterwards.
             Screen(l, picture);
             l.SetCamera({});
         },
         Case::Full,
         {},
         0},
        // Last: it changes the picture the frame before shows too.
        {"the picture's pixels",
         [&](RenderList& l) {
             // Both frames hold the same Image at the same place, and the frame before was
             // recorded ahead of this call. The mark is thus the one thing that tells them apart.
             picture->MarkChanged();
             Screen(l, picture);
         },
         Case::Areas,
         {Rect(300, 100, 64, 64)},
         66 * 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderList after;
        c.after(after);
        const FrameDamage damage = CompareFrames(before, after, Surface);
        switch (c.expected) {
            case Case::None:
                EXPECT_TRUE(damage.Empty());
                break;
            case Case::Full:
                EXPECT_TRUE(damage.IsFull());
                break;
            case Case::Areas:
                // A failed ASSERT leaves the whole test function, so the cases after this one
                // would not run.
                ASSERT_FALSE(damage.IsFull());
                ASSERT_FALSE(damage.Empty());
                EXPECT_LE(damage.Rects().size(), FrameDamage::MaxRects);
                for (const Rect& area : c.covered) {
                    EXPECT_TRUE(Covers(damage, area)) << area.x << "," << area.y;
                }
                EXPECT_LE(Pixels(damage), c.maxPixels);
                break;
        }
    }
}

TEST(FrameDamageTest, AreasStayFewAndInsideTheSurfaceAndMostOfItBecomesAll) {
    FrameDamage damage;
    for (int i = 0; i < 10; ++i) {
        // Ten boxes on a diagonal, 50 apart across and 90 down, so that no two touch. The width of
        // 10.5 puts right edges on half pixels, the last one at 460.5, which gives the
        // whole-number checks below something to catch.
        damage.Add(Rect(static_cast<float>(i * 50), static_cast<float>(i * 90), 10.5f, 10), Surface);
    }
    // Reaches from -20 to 10 on both axes, so just the 10 x 10 corner at the origin lies on the
    // surface.
    damage.Add(Rect(-20, -20, 30, 30), Surface);
    ASSERT_FALSE(damage.IsFull());
    EXPECT_LE(damage.Rects().size(), FrameDamage::MaxRects);
    for (const Rect& r : damage.Rects()) {
        EXPECT_GE(r.XMin(), 0);
        EXPECT_GE(r.YMin(), 0);
        EXPECT_LE(r.XMax(), Surface.x);
        EXPECT_LE(r.YMax(), Surface.y);
        EXPECT_EQ(r.x, std::floor(r.x));
        EXPECT_EQ(r.width, std::floor(r.width));
    }
    EXPECT_TRUE(Covers(damage, Rect(0, 0, 10, 10)));

    // Covers 900 of the 960 rows, about 94 percent of the surface, and the damage becomes full
    // although 60 rows were never added.
    damage.Add(Rect(0, 0, 540, 900), Surface);
    EXPECT_TRUE(damage.IsFull());
    // A new object is needed because the one above is already full and would pass whatever was
    // added.
    FrameDamage broken;
    broken.Add(Rect(0, 0, std::numeric_limits<float>::quiet_NaN(), 4), Surface);
    EXPECT_TRUE(broken.IsFull()) << "an area that is not a number may be anywhere";
}

// A window whose back buffer holds an older frame gets the changes of every frame it missed; one whose
// contents are unknown, or older than the history, gets everything.
TEST(FrameDamageTest, TheWindowIsRepairedWithTheChangesOfTheFramesItsBackBufferMissed) {
    const Rect all(0, 0, Surface.x, Surface.y);
    // Three small areas far apart, so the expected lists can name them unmerged.
    const Rect a(10, 10, 20, 20), b(300, 500, 20, 20), c(100, 800, 20, 20);
    struct Case {
        const char* name;
        int age;
        std::vector<Rect> repaired;
    } cases[] = {
        {"nothing known", 0, {all}},
        {"the last frame", 1, {c}},
        {"two frames before", 2, {c, b}},
        {"three frames before", 3, {c, b, a}},
        {"older than the first frame drawn", 5, {all}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DamageHistory history;
        // Repair both records the frame's damage and returns what to redraw. These three calls are
        // made for the recording, and their results are dropped.
        history.Repair(1, {all}, Surface);
        history.Repair(1, {a}, Surface);
        history.Repair(1, {b}, Surface);
        // The fourth frame. Age 2 means the buffer lacks this frame and the one before, giving c
        // and b; age 5 reaches back past the four frames recorded, giving the whole surface.
        const std::vector<Rect> repaired = history.Repair(test.age, {c}, Surface);
        // Comparing the sizes first catches surplus areas; the search below accepts the areas in
        // any order.
        ASSERT_EQ(repaired.size(), test.repaired.size());
        for (const Rect& r : test.repaired) {
            EXPECT_NE(std::find(repaired.begin(), repaired.end(), r), repaired.end()) << r.x << "," << r.y;
        }
    }
    DamageHistory cleared;
    cleared.Repair(1, {a}, Surface);
    cleared.Clear();
    // Age 2 needs the damage of the frame before b, which was a and went with Clear.
    EXPECT_EQ(cleared.Repair(2, {b}, Surface), std::vector<Rect>{all}) << "a new window knows nothing";
}

}  // namespace
}  // namespace Engine
