/*
 * Runs the game on SDL2 with an OpenGL ES 3.0 context: it opens the window, feeds input, tells the
 * time and shows frames. Create picks the video driver and tries Open, a second time without
 * forced EGL if needed. For each frame PumpEvents turns SDL events and script actions into Input
 * and Display calls and advances _frame; Present then draws, takes pending captures, swaps and
 * limits queued work. _frame also drives the script, the run length and the fixed clock, so
 * PumpEvents has to run once per frame. Positions given to Input are drawable pixels with y
 * pointing up, while SDL's point down.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#ifdef BRISKO_HAVE_EGL
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace Engine {

namespace {

// On desktop Linux either display variable must be set and not empty, or SDL_VIDEODRIVER must name
// a driver that needs no display.
bool HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x11 && *x11) || (wayland && *wayland) ||
           (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0));
#else
    return true;
#endif
}

// Returns nullopt only when the file cannot be opened. An empty file gives an empty vector, and a
// read that stops early gives the bytes that arrived.
std::optional<std::vector<std::uint8_t>> ReadWithRWops(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < bytes.size()) {
            const size_t n = SDL_RWread(rw, bytes.data() + got, 1, bytes.size() - got);
            if (n == 0) {
                break;
            }
            got += n;
        }
        bytes.resize(got);
    } else {
        // Streams that do not know their size: read in pieces.
        std::uint8_t chunk[16384];
        for (size_t n; (n = SDL_RWread(rw, chunk, 1, sizeof(chunk))) > 0;) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    SDL_RWclose(rw);
    return bytes;
}

// A configured path wins unchecked. Otherwise the data folder beside the program is taken only if
// a known font opens there, and Assets::Root() is the last resort.
std::filesystem::path ChooseDataRoot(const std::filesystem::path& configured) {
    if (!configured.empty()) {
        return configured;
    }
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path candidate = std::filesystem::path(base) / "data";
        SDL_free(base);
        if (SDL_RWops* probe = SDL_RWFromFile((candidate / "fonts/DejaVuSans.ttf").string().c_str(), "rb")) {
            SDL_RWclose(probe);
            return candidate;
        }
    }
    return Assets::Root();
}

// PumpEvents tries these keys before the shortcuts, and they need no modifier. Key::None tells it
// to go on looking.
Key EditingKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return Key::None;
    }
}

// Matches keycodes, not scancodes, so a shortcut follows the letter in the user's keyboard layout.
// The caller checks for Ctrl or the GUI key first.
Key ShortcutKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_v:
            return Key::Paste;
        case SDLK_c:
            return Key::Copy;
        case SDLK_x:
            return Key::Cut;
        case SDLK_a:
            return Key::SelectAll;
        default:
            return Key::None;
    }
}

// Right comes before middle here, unlike SDL's own numbering, where middle is 2 and right is 3.
// Other buttons give -1, which PumpEvents skips.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

#ifdef BRISKO_HAVE_EGL
// Compares whole space-separated names, since a substring search would also accept a longer name
// that contains this one. With the list "A BC", the first round takes "A" and drops two
// characters; the second finds no space, takes "BC" and empties the rest. A null list counts as
// empty.
bool HasEglExtension(EGLDisplay display, std::string_view name) {
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    for (std::string_view rest = list != nullptr ? list : ""; !rest.empty();) {
        const size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}
#endif

// Accepts only text that is a number to its last character: "12" succeeds, while "12x" returns
// false although out already holds 12.
bool ParseInt(std::string_view text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

bool HarnessArguments::Requested(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--frames" || a == "--screenshot" || a == "--script") {
            return true;
        }
    }
    return false;
}

// Fills options from the command line. Each branch tests the value together with the name, so a
// switch with a missing or bad value falls through to the error. Parsing goes on after an error,
// so later bad arguments are logged too.
bool HarnessArguments::Parse(int argc, const char* const* argv, SdlBackendOptions& options) {
    std::string screenshot;
    bool window = false;
    int frames = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
        if (a == "--window") {
            window = true;
        } else if (a == "--frames" && hasValue && ParseInt(value, frames) && frames > 0) {
            ++i;
        } else if (a == "--screenshot" && hasValue && !value.empty()) {
            screenshot = value;
            ++i;
        } else if (a == "--script" && hasValue) {
            options.script = InputScript::Load(std::filesystem::path(value));
            ++i;
        } else if (a == "--size" && hasValue && value.find('x') != std::string_view::npos &&
                   ParseInt(value.substr(0, value.find('x')), options.width) &&
                   ParseInt(value.substr(value.find('x') + 1), options.height) && options.width > 0 &&
                   options.height > 0) {
            ++i;
        } else if (a == "--notch" && hasValue && ParseInt(value, options.simulateNotch) &&
                   options.simulateNotch >= 0) {
            ++i;
        } else if (a == "--gesture-bar" && hasValue && ParseInt(value, options.gestureBar) &&
                   options.gestureBar >= 0) {
            ++i;
        } else if (a == "--headless") {
            // The application's own switch; not ours to judge.
        } else {
            Log::ErrorFormat("Harness: unknown or incomplete argument \"{0}\"", a);
            ok = false;
        }
    }
    // A script whose last action is on frame 10 gets 12 frames, 0 to 11, so one more frame follows
    // the action. A count given with --frames stands.
    if (frames == 0 && (!screenshot.empty() || !options.script.Empty())) {
        // Run long enough for the script, or a single frame for a plain screenshot.
        frames = std::max(options.script.LastFrame() + 2, 1);
    }
    options.maxFrames = frames;
    // Without a scripted run there is nothing to quit after: the game plays in a window of this shape.
    options.offscreen = frames > 0 && !window;
    if (!screenshot.empty()) {
        // The screenshot is of the last frame the run presents.
        InputScript::Action capture;
        capture.frame = frames - 1;
        capture.kind = InputScript::Kind::Screenshot;
        capture.text = screenshot;
        // This makes the script non-empty, which the fixed clock test below relies on for a lone
        // screenshot.
        options.script.Add(std::move(capture));
    }
    // Offscreen runs with a screenshot or a script step a fixed clock: the same pictures on a loaded machine.
    // Frames alone keep the wall clock (a run played by hand on the offscreen driver).
    if (options.offscreen && !options.script.Empty()) {
        options.fixedStepSeconds = 1.0 / 60.0;
    }
    return ok;
}

SdlBackend::SdlBackend(SdlBackendOptions options) : _options(std::move(options)) {}

bool SdlBackend::DisplayAvailable() {
    return HasDisplay();
}

std::unique_ptr<SdlBackend> SdlBackend::Create(SdlBackendOptions options) {
    if (options.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!HasDisplay()) {
        Log::Error(
            "SDL: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "run headless or use the offscreen video driver");
        return nullptr;
    }
    // EGL on X11 too (SDL would take GLX): it tells how the window's pixels survive a swap, so that frames
    // copy only their changed areas. Where EGL cannot make the window, GLX gets its turn.
    const bool preferEgl = SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL) == nullptr;
    // A hint that is already set, by the environment or by earlier code, is left as it is, and
    // then there is only one attempt.
    if (preferEgl) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    if (backend->Open()) {
        return backend;
    }
    if (!preferEgl) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
    backend.reset(new SdlBackend(std::move(options)));
    return backend->Open() ? std::move(backend) : nullptr;
}

// Without a window or a context the result is false. A renderer or an audio device that does not
// start is no reason to fail: the game goes on without pictures or sound.
bool SdlBackend::Open() {
    // One input path: no synthetic mouse events from touches, no synthetic touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::ErrorFormat("SDL: unable to start the video system ({0})", SDL_GetError());
        return false;
    }
    _startCounter = SDL_GetPerformanceCounter();
    _counterFrequency = static_cast<double>(SDL_GetPerformanceFrequency());

    // SDL applies these attributes while creating the window and the context, so they have to be
    // set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(_options.width, 1), std::max(_options.height, 1), flags);
    if (_window == nullptr) {
        Log::ErrorFormat("SDL: unable to open a window ({0})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        Log::ErrorFormat("SDL: unable to create an OpenGL ES 3.0 context ({0})", SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Vsync off: the runtime paces frames itself with WaitUntil.
    SDL_GL_SetSwapInterval(0);
    // Needs the new context to be current, because it asks EGL for the current display and
    // surface.
    LearnSwapBehaviour();
    const std::string_view renderer =
        glGetString(GL_RENDERER) != nullptr ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : "";
    // These names mark OpenGL running on the CPU; PumpEvents then starts with edge smoothing off
    // unless the options ask for it.
    _softwareRasteriser = renderer.find("llvmpipe") != std::string_view::npos ||
                          renderer.find("softpipe") != std::string_view::npos ||
                          renderer.find("SwiftShader") != std::string_view::npos;
    // Indexed by the value of _swap, so the order has to follow the Swap enumerators.
    static constexpr const char* SwapNames[] = {"frames copied whole", "swaps keep the last frame",
                                                "swaps report the buffer age"};
    Log::DebugFormat("SDL: {0} video, {1} ({2}; {3})", SDL_GetCurrentVideoDriver(),
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                     SwapNames[static_cast<int>(_swap)]);
    if (!_renderer.Initialize()) {
        Log::Error("SDL: the renderer did not start; frames will stay empty");
    }
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);

    if (_options.installAssetReader) {
        const std::filesystem::path root = ChooseDataRoot(_options.dataRoot);
        // The lambda holds its own copy of root, so reads do not touch this object. The destructor
        // takes the reader out again.
        Assets::SetReader(
            [root](std::string_view relative) { return ReadWithRWops((root / relative).string()); });
    }
    _audio = std::make_unique<SdlAudio>(_options.audio);
    SDL_StartTextInput();
    return true;
}

// Audio goes first, which also waits for its opening thread. The GL objects follow while their
// context still exists and is current, then the context, then the window it draws to.
SdlBackend::~SdlBackend() {
    _audio.reset();
    if (_options.installAssetReader) {
        Assets::SetReader(nullptr);
    }
    if (_context != nullptr) {
        SDL_GL_MakeCurrent(_window, _context);
        for (void* fence : _frameFences) {
            glDeleteSync(static_cast<GLsync>(fence));
        }
        _renderer.Shutdown();
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// With a fixed step the time is the frame count times the step, so it stands still between pumps:
// after 30 of them at 1/60 it reads 0.5. Otherwise it is the time since Open read the counter.
double SdlBackend::Seconds() {
    if (_options.fixedStepSeconds > 0) {
        return _frame * _options.fixedStepSeconds;
    }
    return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) / _counterFrequency;
}

// The argument is a point on the clock of Seconds(), not a duration. A fixed clock moves only with
// frames, so sleeping would cost real time without bringing that point closer.
void SdlBackend::WaitUntil(double seconds) {
    if (_options.fixedStepSeconds > 0) {
        return;
    }
    // Asleep to the mark: waking a little late costs a fraction of a frame, spinning costs a core. Input that
    // arrives meanwhile waits in SDL's queue for the next frame.
    const double remaining = seconds - Seconds();
    if (remaining > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
    }
}

void SdlBackend::WaitForInput(double seconds) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen and dummy drivers get no input and SDL would poll them every millisecond.
    if (_options.fixedStepSeconds > 0 || driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        WaitUntil(seconds);
        return;
    }
    const double remaining = seconds - Seconds();
    if (remaining > 0) {
        // The null event leaves whatever arrived in the queue for PumpEvents. Rounding up matters:
        // a remaining 0.4 ms would otherwise become 0 and return at once, and a caller waiting for
        // the mark could spin.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(remaining * 1000.0)));
    }
}

// Scales window units to drawable pixels, which differ on high-DPI screens, and flips y. With a
// window of 800x600 and a drawable of 1600x1200, (100, 50) becomes (200, 1200 - 100), so (200,
// 1100). A window size of zero uses scale 1 instead of dividing by zero.
Vector2 SdlBackend::WindowToDrawable(float x, float y) const {
    const float sx =
        _windowWidth > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth) : 1;
    const float sy =
        _windowHeight > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight) : 1;
    return {x * sx, static_cast<float>(_drawableHeight) - y * sy};
}

// Gives each SDL finger a small id that it keeps until release. Only a press allocates; a motion
// or release of an unknown finger gets -1 and PumpEvents ignores it.
int SdlBackend::FingerIdFor(std::int64_t sdlFinger, bool allocate) {
    auto it = _fingers.find(sdlFinger);
    if (it != _fingers.end()) {
        return it->second;
    }
    if (!allocate) {
        return -1;
    }
    // The lowest free id from 1: id 0 is the mouse.
    int id = 1;
    // With 1 and 3 in use, 1 is found taken, the loop moves to 2, finds it free and breaks before
    // the increment, so id stays 2.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [key, used] : _fingers) {
            taken = taken || used == id;
        }
        if (!taken) {
            break;
        }
    }
    _fingers.emplace(sdlFinger, id);
    return id;
}

void SdlBackend::UpdateDisplay(Display& display) {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    display.SetSize(_drawableWidth, _drawableHeight);
    float ddpi = 0;
    const int index = SDL_GetWindowDisplayIndex(_window);
    // A density of 0 stands for unknown. Writing the test as !(ddpi > 0) catches NaN along with
    // zero and negative values.
    if (index < 0 || SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) {
        ddpi = 0;
    }
    display.SetDpi(ddpi);
    // The bar is limited to what the notch leaves, so the height cannot go negative. A drawable
    // 1000 high with a notch of 50 and a bar of 30 gives a safe area that starts at y = 30 and is
    // 920 high.
    const int top = std::clamp(_options.simulateNotch, 0, _drawableHeight);
    const int bottom = std::clamp(_options.gestureBar, 0, _drawableHeight - top);
    display.SetSafeArea(Rect(0, static_cast<float>(bottom), static_cast<float>(_drawableWidth),
                             static_cast<float>(_drawableHeight - top - bottom)));
    _displayDirty = false;
}

// The order matters: display sizes are brought up to date first, since event positions are scaled
// by them; then come the queued events, then this frame's script actions, and the counter moves
// last.
void SdlBackend::PumpEvents(Input& input, Display& display) {
    if (_displayDirty) {
        UpdateDisplay(display);
    }
    // An explicit option wins; otherwise smoothing is on except with software rasterisers. This
    // runs on the first frame only, so a later change through Display is kept.
    if (_frame == 0) {
        display.SetSmoothEdges(_options.smoothEdges.value_or(!_softwareRasteriser));
    }
    if (const int samples = display.SmoothEdges() ? _options.multisampling : 1; samples != _samples) {
        _samples = samples;
        _renderer.SetMultisampling(samples);
        _presentRequested = true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                display.Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                OnWillEnterBackground.Invoke();
                break;
            case SDL_RENDER_DEVICE_RESET:
                _renderer.OnContextLost();
                // The fences belonged to the lost context, so their handles are dropped without
                // glDeleteSync.
                _frameFences.clear();
                _presentRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    UpdateDisplay(display);
                }
                // The window system may have lost what the window showed.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    _presentRequested = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                const Vector2 p =
                    WindowToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                const int button = MouseButtonIndex(e.button.button);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (button >= 0) {
                    down ? input.PressMouse(button, p) : input.ReleaseMouse(button, p);
                }
                // The left button also acts as touch 0, so code that listens to touches works with
                // a mouse. Comparing with _mouseDown drops repeated presses and releases that had
                // no press.
                if (button == 0 && down != _mouseDown) {
                    _mouseDown = down;
                    down ? input.PressTouch(0, p) : input.ReleaseTouch(0, p);
                    // Keep getting motion (and the release) when the pointer leaves the window mid-drag.
                    SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                const Vector2 p =
                    WindowToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                input.MoveMouse(p);
                if (_mouseDown) {
                    input.MoveTouch(0, p);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                // For flipped devices SDL reports the amounts negated; the factor -1 turns them
                // back.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.Scroll(Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip);
                break;
            }
            // On a drawable of 1000x2000 the fractions (0.25, 0.1) become (250, 1800), with y
            // counted from the bottom.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window.
                const Vector2 p(e.tfinger.x * static_cast<float>(_drawableWidth),
                                (1.0f - e.tfinger.y) * static_cast<float>(_drawableHeight));
                const int id = FingerIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) {
                    break;
                }
                if (e.type == SDL_FINGERDOWN) {
                    input.PressTouch(id, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    input.MoveTouch(id, p);
                } else {
                    input.ReleaseTouch(id, p);
                    _fingers.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                const bool command = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK ||
                    e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                    // Holding the key counts as one press, whereas the editing keys below do
                    // repeat.
                    if (e.key.repeat == 0) {
                        input.PressBackKey();
                    }
                } else if (Key k = EditingKey(key); k != Key::None) {
                    input.PressKey(k, shift);
                } else if (Key s = command ? ShortcutKey(key) : Key::None; s != Key::None) {
                    input.PressKey(s, shift);
                }
                break;
            }
            case SDL_TEXTINPUT:
                input.AddText(e.text.text);
                break;
            default:
                break;
        }
    }
    _options.script.Apply(_frame, input, display);
    for (const std::string& path : _options.script.ScreenshotsAt(_frame)) {
        _pendingCaptures.emplace_back(path);
    }
    ++_frame;
    // With maxFrames at 12, frames 0 to 11 are pumped and the call for frame 11 asks to quit; 0
    // means no limit.
    if (_options.maxFrames > 0 && _frame >= _options.maxFrames) {
        display.Quit();
    }
}

// Reads the back buffer as just drawn, so it must run before the swap, which may leave that buffer
// undefined. A drawable without area gives an empty image.
std::shared_ptr<Image> SdlBackend::ReadPixels() const {
    auto image = std::make_shared<Image>(_drawableWidth, _drawableHeight, PixelFormat::RGBA8);
    if (image->Empty()) {
        return image;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image->SizeInBytes());
    glReadPixels(0, 0, _drawableWidth, _drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one; images store the top row first.
    const size_t stride = static_cast<size_t>(_drawableWidth) * 4;
    for (int y = 0; y < _drawableHeight; ++y) {
        std::memcpy(image->Data() + static_cast<size_t>(y) * stride,
                    rows.data() + static_cast<size_t>(_drawableHeight - 1 - y) * stride, stride);
    }
    // The surface is opaque: drop whatever alpha blending left in the buffer.
    for (size_t i = 3; i < image->SizeInBytes(); i += 4) {
        image->Data()[i] = 255;
    }
    return image;
}

// Draws one frame and shows it. Age 0 says that nothing in the back buffer can be reused, so the
// damage alone does not decide what is drawn.
void SdlBackend::Present(const RenderList& frame, const FrameDamage& damage) {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // A window just uncovered or re-created may have lost what it showed: it gets everything again.
    _renderer.Render(frame, _drawableWidth, _drawableHeight, damage, _presentRequested ? 0 : BackBufferAge());
    _presentRequested = false;
    if (!_pendingCaptures.empty()) {
        auto image = ReadPixels();
        for (const auto& path : _pendingCaptures) {
            if (image->WritePng(path)) {
                // PumpEvents has already moved the counter on, so the frame just drawn is _frame -
                // 1.
                Log::DebugFormat("SDL: frame {0} written to \"{1}\"", _frame - 1, path.string());
            }
        }
        _pendingCaptures.clear();
    }
    SDL_GL_SwapWindow(_window);
    LimitFramesInFlight();
}

void SdlBackend::LimitFramesInFlight() {
    // Drivers that do not block in the swap (offscreen surfaces, software rasterisers) would otherwise queue
    // frame after frame and their memory with them; two frames in flight keep the pipeline busy.
    constexpr size_t MaxFramesInFlight = 2;
    _frameFences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // When a third fence joins, the oldest is waited for, at most one second (the timeout is in
    // nanoseconds), and then deleted even if the time ran out. A stuck driver therefore slows the
    // game but does not hang it here.
    while (_frameFences.size() > MaxFramesInFlight) {
        GLsync oldest = static_cast<GLsync>(_frameFences.front());
        _frameFences.pop_front();
        if (oldest != nullptr) {
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
            glDeleteSync(oldest);
        }
    }
}

// Finds out what the back buffer holds after a swap, for BackBufferAge to report. CopiesWhole
// assumes nothing and stays in place when no EGL surface is current, as with GLX.
void SdlBackend::LearnSwapBehaviour() {
    _swap = Swap::CopiesWhole;
#ifdef BRISKO_HAVE_EGL
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) {
        return;
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
        // The offscreen driver draws into a pbuffer, which a swap leaves as it is.
        _swap = Swap::KeepsLastFrame;
    } else if (HasEglExtension(display, "EGL_EXT_buffer_age")) {
        _swap = Swap::ReportsAge;
    } else {
        // The surface may refuse to preserve its pixels, so the setting is read back and believed
        // only when EGL confirms it.
        EGLint behaviour = 0;
        if (eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE &&
            eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
            behaviour == EGL_BUFFER_PRESERVED) {
            _swap = Swap::KeepsLastFrame;
        }
    }
#endif
}

// Tells how many frames old the back buffer's content is: 1 is the previous frame, 2 the one
// before it, and 0 means unknown, so everything has to be drawn. A failed query also gives 0.
int SdlBackend::BackBufferAge() const {
    switch (_swap) {
        case Swap::KeepsLastFrame:
            return 1;
        case Swap::ReportsAge: {
#ifdef BRISKO_HAVE_EGL
            EGLint age = 0;
            if (eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT,
                                &age) == EGL_TRUE) {
                return std::max(static_cast<int>(age), 0);
            }
#endif
            break;
        }
        case Swap::CopiesWhole:
            break;
    }
    return 0;
}

// Only queues the path; the next Present writes the file from the frame it draws. RenderToImage
// leaves the queue alone.
void SdlBackend::CaptureNextFrame(std::filesystem::path path) {
    _pendingCaptures.push_back(std::move(path));
}

// Like Present, it reads the pixels before swapping. The swap still takes place, so this frame
// counts as one shown when the next buffer age is worked out.
std::shared_ptr<Image> SdlBackend::RenderToImage(const RenderList& frame, const FrameDamage& damage) {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _renderer.Render(frame, _drawableWidth, _drawableHeight, damage, BackBufferAge());
    auto image = ReadPixels();
    SDL_GL_SwapWindow(_window);
    LimitFramesInFlight();
    return image;
}

// The string is allocated by SDL, so it is copied into result before being freed. On failure the
// path is empty, which the caller has to check for.
std::filesystem::path SdlBackend::PrefPath() const {
    char* path = SDL_GetPrefPath(_options.organization.c_str(), _options.application.c_str());
    if (path == nullptr) {
        Log::ErrorFormat("SDL: no folder for writable files ({0})", SDL_GetError());
        return {};
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

// Switches SDL_TEXTINPUT events, and with them the on-screen keyboard where there is one. Open
// leaves them on; key events such as Backspace do not depend on this.
void SdlBackend::SetTextInputActive(bool active) {
    active ? SDL_StartTextInput() : SDL_StopTextInput();
}

}  // namespace Engine
