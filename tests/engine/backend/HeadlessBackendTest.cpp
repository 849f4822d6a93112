/*
 * Checks the text script of timed input actions and the backend that plays it. A script is parsed
 * into actions ordered by frame, handed over in the options, and fed into Input and Display as the
 * Frame helper steps the backend. The backend tests read Input, Display and the clock after each
 * step, so what they expect depends on how many Frame calls came before. Fixed-step mode moves the
 * clock by itself, while in manual mode the test moves it with AdvanceSeconds.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/base/Log.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// One frame the way the runtime drives a backend.
void Frame(IBackend& backend, Input& input, Display& display) {
    // Events go in before BeginFrame, so the state a test reads after this helper already holds
    // the actions scripted for that frame.
    backend.PumpEvents(input, display);
    input.BeginFrame();
}

TEST(InputScriptTest, ParsesEveryActionAndSkipsBadLines) {
    LogCapture log;
    const InputScript script = InputScript::Parse(
        "# a comment\n"
        "frame 2 tap 270 480\n"
        "frame 1 down 10 20 3   # finger 3\n"
        "frame 1 move 11.5 21\n"
        "frame 3 up 12 22 3\n"
        "frame 4 scroll 0 -1\n"
        "frame 5 back\n"
        "frame 6 text Hello w\xC3\xB6rld\n"
        "frame 7 key paste shift\n"
        "frame 8 screenshot  out/menu.png \n"
        "frame 9 quit\n"
        "origin top-left\n"
        "frame 10 tap 5 10\n"
        "frame x tap 1 2\n"
        "frame 1 tap 1\n"
        "frame 1 key esc\n"
        "frame 1 wiggle\n"
        "origin sideways\n"
        "frame -2 back\n",
        "test.txt");
    using K = InputScript::Kind;
    // Actions come back ordered by frame, not by script line. One tap becomes two actions: the tap
    // at frame 2 gives Down at 2 and Up at 3, next to the explicit Up of finger 3.
    std::vector<std::pair<int, K>> got;
    for (const auto& a : script.Actions()) {
        got.emplace_back(a.frame, a.kind);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, K>>{{1, K::Down},
                                                   {1, K::Move},
                                                   {2, K::Down},
                                                   {3, K::Up},
                                                   {3, K::Up},
                                                   {4, K::Scroll},
                                                   {5, K::Back},
                                                   {6, K::Text},
                                                   {7, K::Key},
                                                   {8, K::Screenshot},
                                                   {9, K::Quit},
                                                   {10, K::Down},
                                                   {11, K::Up}}));
    EXPECT_EQ(script.Actions()[0].finger, 3);
    EXPECT_EQ(script.Actions()[7].text, "Hello w\xC3\xB6rld");
    EXPECT_EQ(script.Actions()[8].key, Key::Paste);
    EXPECT_TRUE(script.Actions()[8].shift);
    EXPECT_EQ(script.ScreenshotsAt(8), std::vector<std::string>{"out/menu.png"});
    EXPECT_TRUE(script.Actions()[11].fromTop);
    // The final tap starts at frame 10, so its implied Up makes 11 the last frame.
    EXPECT_EQ(script.LastFrame(), 11);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 6u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "test.txt:14: expected \"frame <number> <action>\": \"frame x tap 1 2\""));
    EXPECT_TRUE(log.ContainsText("test.txt:17: unknown action"));
}

TEST(HeadlessBackendTest, FixedStepClockScriptedInputAndQuit) {
    HeadlessBackendOptions options;
    options.width = 400;
    options.height = 800;
    options.dpi = 320;
    options.fixedStepSeconds = 0.25;
    options.maxFrames = 6;
    options.script =
        InputScript::Parse("frame 1 tap 100 200\nframe 3 back\norigin top-left\nframe 4 down 10 100 2\n");
    HeadlessBackend backend(std::move(options));
    Input input;
    Display display;
    EXPECT_STREQ(backend.Name(), "headless");

    // The first call is frame 0 and reads 0 on the clock; the n-th call reads (n - 1) * 0.25.
    Frame(backend, input, display);
    EXPECT_EQ(display.Width(), 400);
    EXPECT_EQ(display.Dpi(), 320);
    EXPECT_DOUBLE_EQ(backend.Seconds(), 0);
    Frame(backend, input, display);
    EXPECT_DOUBLE_EQ(backend.Seconds(), 0.25);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 200));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Nothing is scripted for frame 2. The Up comes from the tap, and the ended touch still counts
    // for this one frame.
    Frame(backend, input, display);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frame(backend, input, display);
    EXPECT_TRUE(input.BackKeyDown());
    EXPECT_EQ(input.TouchCount(), 0);
    Frame(backend, input, display);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    // The script's y of 100 was measured from the top, so on a display 800 high it becomes 800 -
    // 100 = 700.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(10, 700));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(display.QuitRequested());
    Frame(backend, input, display);
    // This is the sixth call, which reaches maxFrames, so quit is requested although the script
    // has no quit action.
    EXPECT_TRUE(display.QuitRequested());
    EXPECT_EQ(backend.FrameIndex(), 6);
    // WaitUntil never blocks a fixed-step run, and the clock only moves forward.
    backend.WaitUntil(1e9);
    // 0.1 lies behind the current 5 * 0.25 = 1.25, so the call is ignored.
    backend.SetSeconds(0.1);
    EXPECT_DOUBLE_EQ(backend.Seconds(), 1.25);
    backend.AdvanceSeconds(3600);
    EXPECT_DOUBLE_EQ(backend.Seconds(), 3601.25);
}

TEST(HeadlessBackendTest, ManualClockPresentStatsClipboardAndBackground) {
    HeadlessBackendOptions options;
    options.clock = HeadlessClock::Manual;
    HeadlessBackend backend(std::move(options));
    Input input;
    Display display;
    Frame(backend, input, display);
    Frame(backend, input, display);
    EXPECT_DOUBLE_EQ(backend.Seconds(), 0);
    backend.AdvanceSeconds(1.5);
    EXPECT_DOUBLE_EQ(backend.Seconds(), 1.5);

    RenderList frame;
    frame.DrawRect({0, 0, 10, 10}, Color::White());
    frame.DrawMesh(Mesh::Shared(PrimitiveType::Box), Matrix4x4::Identity(), Color::White());
    backend.Present(frame);
    EXPECT_EQ(backend.PresentedFrames(), 1);
    EXPECT_EQ(backend.LastFrame().uiItems, 1u);
    EXPECT_EQ(backend.LastFrame().meshDraws, 1u);

    backend.Clipboard().SetText("zvq1address");
    EXPECT_EQ(backend.Clipboard().GetText(), "zvq1address");
    backend.Audio().PlayOneShot(AudioClip::Click());
    EXPECT_EQ(backend.RecordingAudio().Plays().size(), 1u);
    int saves = 0;
    backend.OnWillEnterBackground.Add([&] { ++saves; });
    // The counter is read right after this call, so the handlers must run before it returns.
    backend.SimulateEnterBackground();
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace Engine
