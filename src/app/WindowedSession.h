#pragma once
// The game in a window: the SDL backend (portrait 540x960, resizable, high-DPI, OpenGL ES 3), the preference
// store in the user data folder, the same boot and main scenes as the headless run, frames paced to the
// display's target frame rate. Closing the window quits normally and a trip to the background saves, both
// through DataStorage's quit and background saves.

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/RenderList.h"

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>

namespace Engine {
class Runtime;
}

namespace Brisko::App {

class FileLogSink;
struct SessionSummary;

struct WindowedOptions {
    // Empty: the user data folder (the headless run's too; SDL_GetPrefPath on phones).
    std::filesystem::path dataDir;
    // Window, offscreen driver and the scripted-run harness (frames, input script, screenshots).
    Engine::SdlBackendOptions backend;
    // When the process started, for the startup line (main() takes it first thing).
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
};

class WindowedSession {
public:
    // Exit codes of Run: those of SessionSummary::ExitCode, and NoWindow.
    static constexpr int NoWindow = 3;

    WindowedSession(WindowedOptions options, std::ostream& out);
    ~WindowedSession();
    WindowedSession(const WindowedSession&) = delete;
    WindowedSession& operator=(const WindowedSession&) = delete;

    // Opens the window, the store and the log file and registers the scenes; false (logged) without a window.
    bool Open();
    // Loads the boot scene and runs until the window closes (or the harness frames are done); saves on quit.
    int Run();

    Engine::Runtime& GetRuntime() { return *_runtime; }
    Engine::SdlBackend& Backend() { return *_backend; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    bool MainSceneSeen() const;

private:
    void ReportStartup();

    WindowedOptions _options;
    std::ostream& _out;
    std::filesystem::path _dataDir;
    Engine::SdlBackend* _backend = nullptr;  // owned by the runtime
    std::unique_ptr<Engine::Runtime> _runtime;
    std::unique_ptr<FileLogSink> _logFile;
    std::unique_ptr<SessionSummary> _summary;
    Engine::RenderList _frame;
    double _windowSeconds = 0;
    long long _mainSceneFrame = 0;
    bool _startupReported = false;
};

}  // namespace Brisko::App
