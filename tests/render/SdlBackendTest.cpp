/*
 * Runs the SDL backend without a visible window and checks both of its sides: events going in and
 * pixels coming out. Fixture tests put events on SDL's own queue, then pump once so that the
 * backend turns them into the state of Input and Display for one frame. Drawing tests record a
 * RenderList, have the backend render it to an image, and judge the pixels together with the
 * statistics of that last render. The harness, start-up and audio tests do without the fixture,
 * because they need their own options, environment variables or audio driver in place before
 * anything is created.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/base/Log.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDamage.h"
#include "render/TestCanvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Engine {
namespace {

// The default size matters to the callers: the touch positions, sampled pixels and safe areas
// below are worked out for 540 x 960.
SdlBackendOptions Offscreen(int width = 540, int height = 960) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    return options;
}

// The folder is made on demand and may already exist. The file itself is not created, so a caller
// can still test whether something wrote it.
std::filesystem::path Artifact(const std::string& name) {
    auto dir = std::filesystem::path(BRISKO_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// SDL copies the event into its queue, so the address of this parameter need not outlive the call.
// A failed ASSERT here leaves only Push, not the test that called it.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Takes window pixels with y counted down from the top, while Input reports y up from the bottom.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = SdlBackend::Create(Offscreen());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use backend
        // without checking it.
        ASSERT_TRUE(backend);
        Pump();  // picks up the display size; drains start-up events
    }
    // One call is one frame: everything pushed since the last call is collected first, and
    // BeginFrame then makes it the state that the checks read. Events that must be seen apart need
    // a Pump between them.
    void Pump() {
        backend->PumpEvents(input, display);
        input.BeginFrame();
    }
    std::unique_ptr<SdlBackend> backend;
    Input input;
    Display display;
};

TEST_F(SdlBackendTest, DisplayReportsTheDrawableAndTheWholeWindowAsSafeArea) {
    EXPECT_STREQ(backend->Name(), "sdl");
    EXPECT_EQ(display.Width(), 540);
    EXPECT_EQ(display.Height(), 960);
    EXPECT_EQ(display.SafeArea(), Rect(0, 0, 540, 960));
    // Zero is accepted here, so a driver that knows no density still passes.
    EXPECT_GE(display.Dpi(), 0);
    EXPECT_EQ(display.Orientation(), ScreenOrientation::Portrait);
}

TEST_F(SdlBackendTest, MouseIsFingerZeroAndFingersGetTheirOwnIdsOnOnePath) {
    // Mouse at window (100, 60): 60 from the top is 900 from the bottom.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60));
    // A real finger at 25%/75% of the window.
    Push(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    // Synthetic mouse events that SDL makes from touches must not count again.
    SDL_Event synthetic = MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720);
    // This press sits exactly where the finger is, so position cannot tell the two apart; only the
    // which field marks it as made from a touch.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Push(synthetic);
    Pump();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 900));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // SDL's id 77 became the small id 1. The position is 0.25 * 540 = 135 across and 0.75 * 960 =
    // 720 from the top, which is 960 - 720 = 240 from the bottom.
    EXPECT_EQ(input.GetTouch(1).position, Vector2(135, 240));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), Vector2(100, 900));

    // The move and the release arrive in the same frame, so the touch must end at its latest
    // place: 70 from the top, hence 890 from the bottom.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 70;
    Push(motion);
    Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 110, 70));
    Pump();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(110, 890));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // Ended touches are reported for one frame. The next one drops them even though no new event
    // came.
    Pump();
    EXPECT_EQ(input.TouchCount(), 0);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // SDL fills both the whole and the precise amount for a wheel step, so the made-up event sets
    // the two alike.
    wheel.wheel.preciseY = -2;
    wheel.wheel.y = -2;
    Push(wheel);
    Pump();
    EXPECT_EQ(input.MouseScrollDelta(), Vector2(0, -2));
}

TEST_F(SdlBackendTest, KeysTextQuitAndBackground) {
    Push(KeyDown(SDLK_ESCAPE));
    Push(KeyDown(SDLK_BACKSPACE));
    Push(KeyDown(SDLK_LEFT, KMOD_LSHIFT));
    Push(KeyDown(SDLK_v, KMOD_LCTRL));
    Push(KeyDown(SDLK_v));  // plain v arrives as text, not as a key
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Bounded because SDL's text field is a fixed-size array. The second character takes two bytes
    // in UTF-8, which shows that the text comes through without being cut or changed.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "h\xC3\xA9");
    Push(text);
    Pump();
    EXPECT_TRUE(input.BackKeyDown());
    // Escape is missing from this list because it is reported through BackKeyDown alone. Shift
    // leaves Left as it is, while Ctrl turns v into Paste.
    EXPECT_EQ(input.KeysDown(), (std::vector<Key>{Key::Backspace, Key::Left, Key::Paste}));
    EXPECT_EQ(input.TextInput(), "h\xC3\xA9");

    // This key and Escape set the same flag, so it gets a frame of its own to show that it works
    // too.
    Push(KeyDown(SDLK_AC_BACK));
    Pump();
    EXPECT_TRUE(input.BackKeyDown());

    int saves = 0;
    backend->OnWillEnterBackground.Add([&] { ++saves; });
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Push(background);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Pump();
    // Both events were handled in one Pump, so a count of exactly one also shows that quitting
    // does not run the background handlers a second time.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(display.QuitRequested());
}

TEST_F(SdlBackendTest, ClipboardRoundTripsText) {
    backend->Clipboard().SetText("zvq1qqqsyqcyq5rqwzqf");
    EXPECT_EQ(backend->Clipboard().GetText(), "zvq1qqqsyqcyq5rqwzqf");
}

TEST_F(SdlBackendTest, ClipHidesEverythingOutsideItAndSurvivesAContextLoss) {
    RenderList frame;
    frame.SetClearColor(Color::Black());
    // The clip covers pixels 100 to 149 on both axes. The red rectangle fills the whole surface,
    // so at 99 and at 150 only the clip can keep it away.
    frame.PushClip({100, 100, 50, 50});
    frame.DrawRect({0, 0, 540, 960}, Color(1, 0, 0));
    frame.PopClip();
    frame.DrawRect({300, 300, 20, 20}, Color(0, 0, 1));
    auto image = backend->RenderToImage(frame);
    // Image rows are top first: y from the bottom is row (height - 1 - y).
    auto at = [&](const Image& img, int x, int y) { return img.GetPixel(x, img.Height() - 1 - y); };
    EXPECT_EQ(at(*image, 125, 125), Color(1, 0, 0));
    EXPECT_EQ(at(*image, 99, 125), Color::Black());
    EXPECT_EQ(at(*image, 125, 150), Color::Black());
    EXPECT_EQ(at(*image, 310, 310), Color(0, 0, 1));
    // Two rectangles under different clips still share one draw call, so a change of clip must not
    // end a batch.
    EXPECT_EQ(backend->Stats().drawCalls, 1);

    // After the context's objects are gone, everything is re-created from the CPU data.
    backend->Renderer().OnContextLost();
    auto again = backend->RenderToImage(frame);
    EXPECT_EQ(std::vector<std::uint8_t>(again->Data(), again->Data() + again->SizeInBytes()),
              std::vector<std::uint8_t>(image->Data(), image->Data() + image->SizeInBytes()));
}

TEST_F(SdlBackendTest, ABigCanvasStaysInAFewDrawCallsAndBatchingOffIsTheUnbatchedPeer) {
    RenderList frame;
    Testing::BuildTestCanvas(frame, 540, 960);
    backend->RenderToImage(frame);
    // The statistics describe the latest render, so this count is copied before the unbatched
    // render replaces it.
    const int batched = backend->Stats().drawCalls;
    EXPECT_LT(batched, 20);
    backend->Renderer().SetBatching(false);
    backend->RenderToImage(frame);
    size_t drawnItems = 0;
    for (const UiItem& item : frame.UiItems()) {
        // Adds 1 for a drawing item and 0 for a clip marker, since markers change state but draw
        // nothing and so get no batch.
        drawnItems += item.kind != UiItemKind::PushClip && item.kind != UiItemKind::PopClip;
    }
    EXPECT_EQ(static_cast<size_t>(backend->Stats().batches2D), drawnItems);
    EXPECT_GT(backend->Stats().drawCalls, batched * 5);
}

// A frame drawn only where it differs from the one before shows the same pixels as the frame drawn whole,
// and draws fewer of them.
TEST_F(SdlBackendTest, AFrameDrawnInItsDamagedAreasEqualsTheFrameDrawnWhole) {
    // The two frames differ in just two places: the square moves from x 50 to 90, and one digit of
    // the text changes.
    const auto build = [](RenderList& frame, float buttonX, const char* count) {
        Testing::BuildTestCanvas(frame, 540, 960);
        frame.DrawRect({buttonX, 60, 40, 40}, Color(1, 0, 0), 8);
        frame.DrawText(*Font::Shared(Font::BoldPath), 28, {300, 700}, Color::White(), count);
    };
    RenderList before, after;
    build(before, 50, "12");
    build(after, 90, "13");
    const Vector2 surface(540, 960);
    const FrameDamage damage = CompareFrames(before, after, surface);
    // With empty or full damage the comparison below would pass without testing a partial redraw,
    // so both stop the test.
    ASSERT_FALSE(damage.Empty());
    ASSERT_FALSE(damage.IsFull());

    const auto whole = backend->RenderToImage(after);
    // The first frame drawn in part makes the offscreen frame and draws all of it.
    backend->RenderToImage(before, CompareFrames(after, before, surface));
    EXPECT_EQ(backend->Stats().damagePixels, 540 * 960);
    const auto partial = backend->RenderToImage(after, damage);
    // A tenth of the surface is 51840 of 518400 pixels, far more than the moved square and the
    // digit need.
    EXPECT_LT(backend->Stats().damagePixels, 540 * 960 / 10);
    EXPECT_EQ(backend->Stats().presentPixels, backend->Stats().damagePixels)
        << "the window keeps its last frame: only the changed areas are copied to it";
    ASSERT_EQ(partial->SizeInBytes(), whole->SizeInBytes());
    int different = 0;
    for (size_t i = 0; i < whole->SizeInBytes(); ++i) {
        // Counts bytes, not pixels, and forgives a difference of one step, which rounding in
        // blending can cause.
        different += std::abs(int(partial->Data()[i]) - int(whole->Data()[i])) > 1;
    }
    EXPECT_EQ(different, 0);
}

// The world's edges are multisampled: a tilted box over the clear colour has pixels between the two colours
// along its edges, and none with multisampling off.
TEST_F(SdlBackendTest, TheWorldIsMultisampledUnlessTurnedOff) {
    RenderList frame;
    frame.SetClearColor(Color::Black());
    Camera3D camera;
    camera.view = Matrix4x4::LookAt({0, 0, -5}, {0, 0, 0}, Vector3::Up());
    camera.projection = Matrix4x4::Perspective(40, 540.0f / 960.0f, 0.1f, 100);
    frame.SetCamera(camera);
    // The 20 degree turn makes the edges cross the pixel grid at a slant. Upright edges could fall
    // between pixels and leave nothing to smooth.
    frame.DrawMesh(Mesh::Shared(PrimitiveType::Box),
                   Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 20), {1.5f, 1.5f, 1.5f}), Color::White(),
                   true);
    // White on black keeps the box and the background outside the 0.1 to 0.9 band, so only mixed
    // pixels count. One channel is enough because both colours are grey.
    const auto edgePixels = [](const Image& image) {
        int between = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Color c = image.GetPixel(x, y);
                between += c.r > 0.1f && c.r < 0.9f;
            }
        }
        return between;
    };
    EXPECT_FALSE(display.SmoothEdges()) << "llvmpipe's default: they would double a frame's cost";
    display.SetSmoothEdges(true);
    // The setting reaches the backend through PumpEvents, the call that is handed the display, so
    // each change needs a Pump before the next render.
    Pump();
    EXPECT_TRUE(backend->PresentRequested()) << "every pixel of the world changes";
    const auto smooth = backend->RenderToImage(frame);
    EXPECT_EQ(backend->Stats().samples, 4);
    EXPECT_GT(edgePixels(*smooth), 100);

    display.SetSmoothEdges(false);
    Pump();
    const auto hard = backend->RenderToImage(frame);
    EXPECT_EQ(backend->Stats().samples, 1);
    EXPECT_EQ(edgePixels(*hard), 0);
}

TEST(SdlBackendScriptTest, HarnessArgumentsRunTheScriptAndCaptureTheLastFrame) {
    const auto script = Artifact("harness-script.txt");
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the backend can read it.
    std::ofstream(script) << "frame 1 tap 270 480\nframe 2 screenshot "
                          << Artifact("harness-frame2.png").string() << "\n";
    const auto shot = Artifact("harness-last.png");
    // Removes what an earlier run left, so that finding the file at the end proves this run wrote
    // it. A missing file is no error.
    std::filesystem::remove(shot);
    // Kept in named strings because argv holds bare pointers into them.
    const std::string scriptArg = script.string(), shotArg = shot.string();
    const char* argv[] = {"brisko",   "--frames",        "4",       "--screenshot", shotArg.c_str(),
                          "--script", scriptArg.c_str(), "--notch", "60",           "--gesture-bar",
                          "30"};
    SdlBackendOptions options = Offscreen();
    // The count includes the program's name, as in main: 11 entries here, 5 and 4 in the arrays
    // further down.
    ASSERT_TRUE(HarnessArguments::Requested(11, argv));
    ASSERT_TRUE(HarnessArguments::Parse(11, argv, options));
    EXPECT_TRUE(options.offscreen);
    EXPECT_EQ(options.maxFrames, 4);
    auto backend = SdlBackend::Create(options);
    ASSERT_TRUE(backend);
    Input input;
    Display display;
    int frames = 0;
    int taps = 0;
    // Nothing in the loop ends it except the backend's own request to quit, which has to come by
    // the end of the fourth pass because of --frames 4.
    while (!display.QuitRequested()) {
        backend->PumpEvents(input, display);
        input.BeginFrame();
        // Counts only the frame in which the touch begins, so a tap that spans several frames
        // still adds one. The count is tested first because touch 0 may not exist.
        taps += input.TouchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began;
        RenderList frame;
        frame.SetClearColor(Color(0.1f * static_cast<float>(frames), 0.2f, 0.3f));
        backend->Present(frame);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(taps, 1);
    // The simulated notch and gesture bar shrink the safe area.
    EXPECT_EQ(display.SafeArea(), Rect(0, 30, 540, 870));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(std::filesystem::exists(Artifact("harness-frame2.png")));

    // The window's shape alone plays the game in a window: an offscreen run would never end.
    const char* shape[] = {"brisko", "--size", "360x640", "--notch", "80"};
    SdlBackendOptions window;
    ASSERT_FALSE(HarnessArguments::Requested(5, shape));
    ASSERT_TRUE(HarnessArguments::Parse(5, shape, window));
    EXPECT_FALSE(window.offscreen);
    EXPECT_EQ(window.maxFrames, 0);
    EXPECT_EQ(window.width, 360);
    EXPECT_EQ(window.height, 640);
    EXPECT_EQ(window.simulateNotch, 80);

    LogCapture log;
    const char* bad[] = {"brisko", "--frames", "zero", "--bogus"};
    SdlBackendOptions ignored;
    EXPECT_FALSE(HarnessArguments::Parse(4, bad, ignored));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Harness: unknown or incomplete argument \"--bogus\""));
}

TEST(SdlBackendStartTest, NoDisplayGivesNullWithAClearMessage) {
    // Only meaningful where a display is found through the environment.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) {
            // The value is copied into a string because the pointer from getenv may not survive
            // the unsetenv that follows. Variables that were not set are not recorded, so they
            // stay unset afterwards.
            saved.emplace_back(name, value);
        }
        unsetenv(name);
    }
    // SDL also takes the driver from this hint, which lasts for the whole process, so clearing the
    // environment alone would not be enough.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    LogCapture log;
    SdlBackendOptions options;
    options.audio = false;
    // A plain EXPECT, so that a failure still reaches the loop that restores the environment for
    // later tests.
    EXPECT_EQ(SdlBackend::Create(options), nullptr);
    EXPECT_TRUE(log.ContainsText("no display available"));
    for (const auto& [name, value] : saved) {
        setenv(name.c_str(), value.c_str(), 1);
    }
}

TEST(SdlAudioTest, ADeviceThatCannotOpenIsAWarningAndSilence) {
    // Must come before SdlAudio is built, as SDL reads the driver's name when its audio starts.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        // The inner scope destroys the audio object before the log is checked, so an error logged
        // during shutdown would be caught as well.
        SdlAudio audio;
        EXPECT_FALSE(audio.Available());
        audio.PlayOneShot(AudioClip::Click());
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
    EXPECT_TRUE(log.ContainsText("Audio: unable to open the audio device"));
    EXPECT_EQ(log.Entries().front().level, LogLevel::Warning);
}

TEST(SdlAudioTest, OneShotsMixOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    SdlAudio audio;
    ASSERT_TRUE(audio.Available()) << (log.Entries().empty() ? "" : log.Entries().front().message);
    // The shots are queued without waiting for any to finish, so they pile up and must be mixed or
    // dropped without trouble.
    for (int i = 0; i < 40; ++i) {
        audio.PlayOneShot(i % 2 ? AudioClip::Click() : AudioClip::Chime(), 0.5f);
    }
    // The data opens like a WAV file but stops after seven bytes, so it gets past a look at the
    // tag and fails in decoding.
    audio.PlayOneShot(AudioClip::FromEncoded("garbage.wav", {'R', 'I', 'F', 'F', 0, 1, 2}));
    EXPECT_TRUE(log.ContainsText("Audio: unable to decode \"garbage.wav\""));
    audio.SetMasterVolume(std::nanf(""));
    // NaN equals nothing, not even itself, so this check would fail if the bad volume had been
    // stored.
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
}

}  // namespace
}  // namespace Engine
