#include "app/HeadlessSession.h"

#include "app/FileLogSink.h"
#include "app/SessionSummary.h"
#include "content/GameScenes.h"
#include "content/GameStore.h"
#include "core/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/prefs/KeyringKeyWrapper.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <ostream>

namespace Brisko::App {

namespace {

std::atomic<bool> g_quitSignal{false};

extern "C" void OnQuitSignal(int /*signal*/) {
    g_quitSignal.store(true);
}

Engine::Routine<> QuitWhenDue(double seconds) {
    const double start = Engine::Runtime::Current().Time().time;
    co_await Engine::WaitUntil{[start, seconds] {
        const double elapsed = Engine::Runtime::Current().Time().time - start;
        return g_quitSignal.load() || (seconds > 0 && elapsed >= seconds);
    }};
    Engine::Runtime::Current().GetDisplay().Quit();
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out) {
    // Ctrl+C and a polite kill end the run normally, so they save like a closed window.
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    FileLogSink logFile(options.dataDir / "brisko.log");
    Engine::HeadlessBackendOptions backendOptions;
    backendOptions.clock =
        options.fixedStep ? Engine::HeadlessClock::FixedStep : Engine::HeadlessClock::RealTime;
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = options.dataDir;
    Engine::Runtime runtime(runtimeOptions, std::make_unique<Engine::HeadlessBackend>(backendOptions));
    // Without a window the key stays in the key file; one the windowed game moved into the keyring is read.
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Content::OpenGameStore(
        options.dataDir,
        std::make_unique<Engine::KeyringKeyWrapper>(Engine::KeyringKeyWrapper::NewKeys::InFile))));

    out << "Brisko (headless)\n";
    out << "data folder: " << options.dataDir.string() << "\n";
    if (logFile.IsOpen()) {
        out << "log file: " << logFile.Path().string() << "\n";
    }

    SessionSummary summary;
    summary.Watch(runtime);
    runtime.Scenes().OnActiveSceneChanged.Add([&](Engine::Scene*, Engine::Scene* next) {
        if (next != nullptr) {
            out << fmt::format("scene {0} \"{1}\" active at {2:.2f} s\n", next->BuildIndex(), next->Name(),
                               runtime.Time().time);
            // Readers on a pipe (play.sh, tests) see the boot as it happens.
            out.flush();
        }
    });

    Content::RegisterGameScenes(runtime);
    // The boot scene opens before the first frame, as in the window.
    runtime.Scenes().LoadScene(static_cast<int>(Game::Logic::Core::Scene::Boot));
    runtime.Scenes().ProcessPendingLoad();
    runtime.Routines().Start(QuitWhenDue(options.seconds)).Detach();
    runtime.Run();

    summary.Print(runtime, out);
    return summary.ExitCode();
}

}  // namespace Brisko::App
