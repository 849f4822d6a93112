#include "economy/EconomyTestSupport.h"

#include "touch/InputService.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Input::InputService;

namespace {

// Boots with a 0.1-inch drag threshold on a screen that reports no density: 160 dpi, so 16 pixels.
struct InputServiceTest : Testing::EconomyTest {
    InputServiceTest() {
        Boot(Testing::PatchedConfig(
            {{"config/global.json",
              R"({"inputServiceSettings": {"minDragDistanceInches": 0.1, "defaultDPI": 160}})"}}));
        InputService::OnPointerPressed().Add(
            [this](Input::PointerEventArgs a) { Note("press", a.position); });
        InputService::OnTap().Add([this](Input::PointerEventArgs a) { Note("tap", a.position); });
        InputService::OnPointerReleased().Add(
            [this](Input::PointerEventArgs a) { Note("release", a.position); });
        InputService::OnDrag().Add([this](Input::DragEventArgs a) { Note("drag", a.delta); });
        InputService::OnZoom().Add(
            [this](Input::ZoomEventArgs a) { events.push_back(fmt::format("zoom {0}", a.zoom)); });
        InputService::OnBackButtonPressed().Add([this] { events.push_back("back"); });
    }
    void Note(const char* what, Engine::Vector2 p) {
        events.push_back(fmt::format("{0} {1},{2}", what, p.x, p.y));
    }
    // The events of one frame, then cleared.
    std::vector<std::string> Next() {
        Frame();
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    Engine::Input& In() { return runtime->GetInput(); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

// A short touch: the press at once, the tap in the frame the finger lifts, the release one frame later.
TEST_F(InputServiceTest, ShortTouchPressTapRelease) {
    In().PressTouch(0, {100, 200});
    EXPECT_EQ(Next(), (Events{"press 100,200"}));
    EXPECT_EQ(Next(), Events{});
    In().ReleaseTouch(0, {100, 200});
    EXPECT_EQ(Next(), (Events{"tap 100,200"}));
    EXPECT_EQ(Next(), (Events{"release 100,200"}));
}

// The radius is 16 pixels around the press: a 15-pixel move is still a tap (at the moved position); once
// the finger is 17 pixels away the drag starts with the whole way from the press, every later move drags by
// its own step however small, and lifting gives a release but no tap.
TEST_F(InputServiceTest, DragStartsOnceTheFingerLeavesTheRadius) {
    In().PressTouch(0, {100, 200});
    Next();
    In().MoveTouch(0, {115, 200});
    EXPECT_EQ(Next(), Events{});
    In().ReleaseTouch(0, {115, 200});
    EXPECT_EQ(Next(), (Events{"tap 115,200"}));
    EXPECT_EQ(Next(), (Events{"release 115,200"}));

    In().PressTouch(0, {100, 200});
    Next();
    In().MoveTouch(0, {108, 200});
    EXPECT_EQ(Next(), Events{});
    In().MoveTouch(0, {117, 200});
    EXPECT_EQ(Next(), (Events{"drag 17,0"}));
    In().MoveTouch(0, {118, 201});
    EXPECT_EQ(Next(), (Events{"drag 1,1"}));
    In().ReleaseTouch(0, {118, 201});
    EXPECT_EQ(Next(), Events{});
    EXPECT_EQ(Next(), (Events{"release 118,201"}));

    // A finger that leaves the radius only as it lifts swiped: no tap.
    In().PressTouch(0, {100, 200});
    Next();
    In().ReleaseTouch(0, {130, 200});
    EXPECT_EQ(Next(), (Events{"drag 30,0"}));
    EXPECT_EQ(Next(), (Events{"release 130,200"}));
}

// The radius follows the density the display reports at each press (0 means unknown: DefaultDPI), so a
// 20-pixel wiggle is a drag at 160 dpi and a tap at 320 dpi.
TEST_F(InputServiceTest, RadiusFromTheDisplayDensityOfThePress) {
    struct Case {
        float dpi;
        Events moved;
        Events lifted;
    };
    const Case cases[] = {
        {0, {"drag 20,0"}, {}},
        {160, {"drag 20,0"}, {}},
        {320, {}, {"tap 120,200"}},
    };
    for (const Case& c : cases) {
        runtime->GetDisplay().SetDpi(c.dpi);
        In().PressTouch(0, {100, 200});
        EXPECT_EQ(Next(), (Events{"press 100,200"})) << c.dpi;
        In().MoveTouch(0, {120, 200});
        EXPECT_EQ(Next(), c.moved) << c.dpi;
        In().ReleaseTouch(0, {120, 200});
        EXPECT_EQ(Next(), c.lifted) << c.dpi;
        EXPECT_EQ(Next(), (Events{"release 120,200"})) << c.dpi;
    }
}

// A touch that begins and ends between two frames is pressed, then tapped, at its own position.
TEST_F(InputServiceTest, TouchWithinOneFramePressesThenTaps) {
    In().PressTouch(0, {300, 400});
    In().ReleaseTouch(0, {300, 400});
    EXPECT_EQ(Next(), (Events{"press 300,400", "tap 300,400"}));
    EXPECT_EQ(Next(), (Events{"release 300,400"}));
}

// Two fingers: each frame one moves raises the change of their distance; lifting them raises no taps.
TEST_F(InputServiceTest, PinchZoomsByTheChangeInDistance) {
    In().PressTouch(0, {100, 100});
    Next();
    In().PressTouch(1, {200, 100});
    EXPECT_EQ(Next(), Events{});
    In().MoveTouch(1, {230, 100});
    EXPECT_EQ(Next(), (Events{"zoom 30"}));
    In().MoveTouch(0, {110, 100});
    EXPECT_EQ(Next(), (Events{"zoom -10"}));
    In().ReleaseTouch(0, {110, 100});
    In().ReleaseTouch(1, {230, 100});
    EXPECT_EQ(Next(), Events{});
    EXPECT_EQ(Next(), (Events{"release 100,100"}));
}

TEST_F(InputServiceTest, BackKeyOncePerPress) {
    In().PressBackKey();
    EXPECT_EQ(Next(), (Events{"back"}));
    EXPECT_EQ(Next(), Events{});
}
