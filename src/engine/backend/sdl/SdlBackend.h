#pragma once
// The desktop (and later phone) backend: an SDL2 window with an OpenGL ES 3.0 context, the GL renderer,
// touch and mouse on one path, keys, SDL2_mixer audio, the clipboard, frame pacing and screenshots.
//
// Input: the mouse is touch finger 0 (and also the mouse buttons, position and wheel); real fingers are
// touches with ids from 1. SDL's synthetic mouse-from-touch and touch-from-mouse events are turned off, so a
// tap is never counted twice. Positions are drawable pixels, origin bottom-left.
// Screenshots: run on SDL's "offscreen" video driver (EGL, no X server needed; Mesa's llvmpipe renders the
// same pixels on every run), or in any window; frames are read back before the buffer swap.

#include "engine/backend/headless/InputScript.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/runtime/Backend.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;

namespace Engine {

struct SdlBackendOptions {
    std::string title = "Brisko";
    int width = 540;
    int height = 960;
    // SDL's offscreen video driver: no window on screen, nothing needed from the desktop.
    bool offscreen = false;
    bool hidden = false;
    // Simulated phone insets, in drawable pixels: a notch at the top, a gesture bar at the bottom.
    int simulateNotch = 0;
    int gestureBar = 0;
    // Assets are read through SDL_RWops below this folder; empty: SDL's base path + "data" when that holds
    // the game's fonts, else the engine's default data folder (the source tree's data/ on desktop).
    std::filesystem::path dataRoot;
    bool installAssetReader = true;
    // Where SDL_GetPrefPath puts writable files.
    std::string organization = "Corvalo";
    std::string application = "Brisko";
    bool audio = true;
    // Samples per pixel of the 3D world while the display's smooth edges are on (1: none), and whether they
    // are on at start; unset: on with a GPU, off on a software rasteriser, where they double a frame's cost.
    int multisampling = 4;
    std::optional<bool> smoothEdges;
    // Seconds every frame after the first starts later, whatever the wall clock says, and frames do not wait
    // (tests and scripted runs: the same frames on a loaded machine); 0: the wall clock, paced.
    double fixedStepSeconds = 0;
    // Screenshot harness: scripted input, screenshots, and a quit request after maxFrames frames (0: never).
    InputScript script;
    int maxFrames = 0;
};

// The command line of the screenshot harness: --frames N --screenshot out.png --script input.txt
// [--window] [--size WxH] [--notch PX] [--gesture-bar PX]. The screenshot is taken of the last frame and
// a scripted run (frames, a screenshot or a script) uses the offscreen driver unless --window is given;
// the size and insets alone open a game window of that shape. Offscreen runs with a screenshot or a script
// step a fixed clock of 1/60 s a frame. Unknown or malformed arguments log an error
// and make Parse return false.
struct HarnessArguments {
    static bool Parse(int argc, const char* const* argv, SdlBackendOptions& options);
    // True when the arguments ask for a harness run at all (any of --frames, --screenshot, --script).
    static bool Requested(int argc, const char* const* argv);
};

class SdlBackend : public IBackend {
public:
    // nullptr, with a logged reason, when there is no display (no DISPLAY or WAYLAND_DISPLAY and not
    // offscreen), SDL cannot start, or no OpenGL ES 3.0 context is available.
    static std::unique_ptr<SdlBackend> Create(SdlBackendOptions options = {});
    // Whether a window can be shown at all (a desktop session, or SDL_VIDEODRIVER set to offscreen/dummy).
    static bool DisplayAvailable();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    void PumpEvents(Input& input, Display& display) override;
    double Seconds() override;
    using IBackend::Present;
    void Present(const RenderList& frame, const FrameDamage& damage) override;
    bool PresentRequested() const override { return _presentRequested || !_pendingCaptures.empty(); }
    void WaitUntil(double seconds) override;
    void WaitForInput(double seconds) override;
    IAudio& Audio() override { return *_audio; }
    IClipboard& Clipboard() override { return _clipboard; }

    // Writes the next presented frame to a PNG.
    void CaptureNextFrame(std::filesystem::path path);
    // Draws the frame (inside `damage`, over the frame drawn before), reads it back (top row first, RGBA) and
    // presents it.
    std::shared_ptr<Image> RenderToImage(const RenderList& frame,
                                         const FrameDamage& damage = FrameDamage::Full());
    // The folder for writable files (SDL_GetPrefPath), created if needed; empty when SDL cannot tell.
    std::filesystem::path PrefPath() const;
    // On phones this shows or hides the on-screen keyboard; on desktop text input is always on.
    void SetTextInputActive(bool active);

    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    const RenderStats& Stats() const { return _renderer.Stats(); }
    GlRenderer& Renderer() { return _renderer; }
    int FrameIndex() const { return _frame; }

private:
    explicit SdlBackend(SdlBackendOptions options);
    bool Open();
    void UpdateDisplay(Display& display);
    Vector2 WindowToDrawable(float x, float y) const;
    int FingerIdFor(std::int64_t sdlFinger, bool allocate);
    std::shared_ptr<Image> ReadPixels() const;
    void LimitFramesInFlight();
    // How the window's back buffer survives a swap (EGL only; elsewhere every frame is copied whole).
    void LearnSwapBehaviour();
    // What the back buffer holds now: 0 nothing known, n the frame presented n frames ago.
    int BackBufferAge() const;

    SdlBackendOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlRenderer _renderer;
    std::unique_ptr<IAudio> _audio;
    SdlClipboard _clipboard;
    std::uint64_t _startCounter = 0;
    double _counterFrequency = 1;
    int _drawableWidth = 0, _drawableHeight = 0;
    int _windowWidth = 0, _windowHeight = 0;
    bool _displayDirty = true;
    bool _presentRequested = true;
    int _frame = 0;  // frames pumped
    std::vector<std::filesystem::path> _pendingCaptures;
    std::unordered_map<std::int64_t, int> _fingers;
    bool _mouseDown = false;
    std::deque<void*> _frameFences;  // GLsync of the frames still being drawn
    enum class Swap { CopiesWhole, KeepsLastFrame, ReportsAge };
    Swap _swap = Swap::CopiesWhole;
    int _samples = 0;  // asked of the renderer
    bool _softwareRasteriser = false;
};

}  // namespace Engine
