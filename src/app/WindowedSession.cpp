#include "app/WindowedSession.h"

#include "app/FileLogSink.h"
#include "app/SessionSummary.h"
#include "content/GameScenes.h"
#include "content/GameStore.h"
#include "core/Scene.h"
#include "engine/base/Log.h"
#include "engine/device/DataPaths.h"
#include "engine/prefs/KeyringKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <chrono>
#include <future>
#include <ostream>

namespace Brisko::App {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The desktop keeps the sealing key in its keyring where one answers.
std::unique_ptr<Engine::PreferenceStore> OpenStore(std::filesystem::path dir) {
    return Content::OpenGameStore(
        dir, std::make_unique<Engine::KeyringKeyWrapper>(Engine::KeyringKeyWrapper::NewKeys::InKeyring));
}

}  // namespace

WindowedSession::WindowedSession(WindowedOptions options, std::ostream& out)
    : _options(std::move(options)), _out(out), _summary(std::make_unique<SessionSummary>()) {}

WindowedSession::~WindowedSession() {
    // The runtime (scenes, store, backend) goes before the log file, so its last words are kept.
    _runtime.reset();
    _logFile.reset();
}

bool WindowedSession::Open() {
    std::future<std::unique_ptr<Engine::PreferenceStore>> store;
#ifndef __ANDROID__
    // On desktop the folder the headless run uses too, so both see the same progress. (SDL's preference path
    // would also take an empty or relative XDG_DATA_HOME literally and write to "/brisko/".)
    _dataDir = _options.dataDir.empty() ? Engine::DataPaths::UserDataDir() : _options.dataDir;
    _logFile = std::make_unique<FileLogSink>(_dataDir / "brisko.log");
    // The store opens while SDL makes the window and the GL context: the keyring's D-Bus round trips then
    // cost no start time.
    store = std::async(std::launch::async, OpenStore, _dataDir);
#endif
    const auto windowStart = std::chrono::steady_clock::now();
    std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create(_options.backend);
    if (!backend) {
        return false;
    }
    _windowSeconds = SecondsSince(windowStart);
    _backend = backend.get();
#ifdef __ANDROID__
    // The app's own sandbox folder on phones, which only the backend knows.
    _dataDir = _options.dataDir.empty() ? _backend->PrefPath() : _options.dataDir;
    _logFile = std::make_unique<FileLogSink>(_dataDir / "brisko.log");
    store = std::async(std::launch::deferred, OpenStore, _dataDir);
#endif

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = _dataDir;
    _runtime = std::make_unique<Engine::Runtime>(runtimeOptions, std::move(backend));
    _runtime->SetPrefs(std::shared_ptr<Engine::PreferenceStore>(store.get()));
    _runtime->SetRenderTarget(&_frame);

    _summary->Watch(*_runtime);
    _runtime->Scenes().OnActiveSceneChanged.Add([this](Engine::Scene*, Engine::Scene* next) {
        if (next != nullptr && next->BuildIndex() == static_cast<int>(Game::Logic::Core::Scene::Main)) {
            _mainSceneFrame = _runtime->Time().frameCount;
        }
    });
    // The main scene is built and drawn in the frame that loads it; its components start in the next one,
    // which is the first frame of the main menu as the player sees it (drawn again only if it changed).
    _runtime->OnFrameEnd.Add([this] {
        if (!_startupReported && _mainSceneFrame > 0 && _runtime->Time().frameCount > _mainSceneFrame) {
            ReportStartup();
        }
    });
    Content::RegisterGameScenes(*_runtime);

    _out << fmt::format("Brisko: {0}x{1} window ({2} video)\n", _backend->DrawableWidth(),
                        _backend->DrawableHeight(), _options.backend.offscreen ? "offscreen" : "sdl");
    _out << "data folder: " << _dataDir.string() << "\n";
    if (_logFile->IsOpen()) {
        _out << "log file: " << _logFile->Path().string() << "\n";
    }
    _out.flush();
    return true;
}

int WindowedSession::Run() {
    if (!_runtime) {
        return NoWindow;
    }
    Engine::Runtime& runtime = *_runtime;
    // The boot scene opens before the first frame, so GameCore starts (and loads the main scene) in frame 1.
    runtime.Scenes().LoadScene(static_cast<int>(Game::Logic::Core::Scene::Boot));
    runtime.Scenes().ProcessPendingLoad();
    runtime.Run();
    _summary->Print(runtime, _out);
    return _summary->ExitCode();
}

bool WindowedSession::MainSceneSeen() const {
    return _summary->mainSceneSeen;
}

void WindowedSession::ReportStartup() {
    _startupReported = true;
    const double sinceStart = SecondsSince(_options.processStart);
    const std::string line = fmt::format(
        "startup: main menu presented {0:.1f} ms after start (window and GL context {1:.1f} ms, of which "
        "shaders {2:.1f} ms; frame {3})",
        sinceStart * 1000.0, _windowSeconds * 1000.0, _backend->Renderer().ShaderBuildSeconds() * 1000.0,
        _runtime->Time().frameCount);
    Engine::Log::Debug(line);
    _out << line << "\n";
    _out.flush();
}

}  // namespace Brisko::App
