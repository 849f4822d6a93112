#include "HeadlessSession.h"

#include "content/GameScenes.h"
#include "core/DataStorage.h"
#include "core/GameCore.h"
#include "core/Helpers.h"
#include "core/Scene.h"
#include "core/Wallet.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "touch/StatisticData.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <ostream>

namespace Brisko::App {

namespace {

std::atomic<bool> g_quitSignal{false};

extern "C" void OnQuitSignal(int /*signal*/) { g_quitSignal.store(true); }

Engine::Routine QuitWhenDue(double seconds) {
    const double start = Engine::Runtime::Current().Time().time;
    co_await Engine::WaitUntil{[start, seconds] {
        const double elapsed = Engine::Runtime::Current().Time().time - start;
        return g_quitSignal.load() || (seconds > 0 && elapsed >= seconds);
    }};
    Engine::Runtime::Current().GetDisplay().Quit();
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out) {
    using namespace Game::Logic;

    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    Engine::HeadlessBackendOptions backendOptions;
    backendOptions.clock = options.fixedStep ? Engine::HeadlessClock::FixedStep : Engine::HeadlessClock::RealTime;
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = options.dataDir;
    Engine::Runtime runtime(runtimeOptions, std::make_unique<Engine::HeadlessBackend>(backendOptions));
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Engine::PreferenceStore::Open(options.dataDir)));

    out << "Brisko (headless)\n";
    out << "data folder: " << options.dataDir.string() << "\n";

    bool mainSceneSeen = false;
    runtime.Scenes().OnActiveSceneChanged.Add([&](Engine::Scene*, Engine::Scene* next) {
        if (next != nullptr) {
            out << fmt::format("scene {0} \"{1}\" active at {2:.2f} s\n", next->BuildIndex(), next->Name(),
                               runtime.Time().time);
            mainSceneSeen = mainSceneSeen || next->BuildIndex() == static_cast<int>(Core::Scene::Main);
        }
    });

    Content::RegisterGameScenes(runtime);
    runtime.Scenes().LoadScene(static_cast<int>(Core::Scene::Boot));
    runtime.Routines().Start(QuitWhenDue(options.seconds));

    Engine::DateTime lastSession;
    runtime.OnQuit.Add([&] {
        if (Core::GameCore* core = Core::GameCore::Instance()) {
            lastSession = core->LastSessionDateTime();
        }
    });
    runtime.Run();

    auto statistics = Storage::DataStorage::Get<Statistics::StatisticData>();
    out << fmt::format("ran {0:.1f} s of game time in {1} frames\n", runtime.Time().time, runtime.Time().frameCount);
    out << "main scene: " << (mainSceneSeen ? "loaded" : "NOT loaded") << "\n";
    out << "previous session: "
        << (lastSession == Engine::DateTime::MinValue ? std::string("none (first run)")
                                                      : lastSession.ToString("yyyy-MM-dd HH:mm:ss"))
        << "\n";
    out << "tap coins: " << Utils::Helpers::GetFormattedValue(Currencies::Wallet::TapCoins()) << " ("
        << Currencies::Wallet::TapCoins().ToString() << ")\n";
    out << "gems: " << Currencies::Wallet::Gems().ToString() << ", RUXO gems: " << Currencies::Wallet::GemsRuxo().ToString()
        << "\n";
    out << fmt::format("taps: {0} total, {1} this session\n", statistics->TotalTaps(), statistics->CurrentSessionTaps());
    out << fmt::format("play time: {0} total, {1} this session\n",
                       Utils::Helpers::GetFormattedTime(statistics->TotalPlayTime()),
                       Utils::Helpers::GetFormattedTime(statistics->CurrentSessionPlayTime()));
    out << fmt::format("reinvestments: {0}, packages opened: {1}\n", statistics->ReinvestsCount(),
                       statistics->DroppedPackages());
    out << "saved on quit\n";
    out.flush();
    return mainSceneSeen ? 0 : 1;
}

}  // namespace Brisko::App
