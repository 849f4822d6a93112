/*
 * Collects facts about a run through runtime events and turns them into a printed report and an
 * exit code. Watch must be called before the scenes change, as it records the main scene's arrival
 * and, at quit, the previous session's date. Print and ExitCode belong after the run: they combine
 * those records with the save state that storage reports at that moment.
 */
#include "app/SessionSummary.h"

#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/GameCore.h"
#include "core/Helpers.h"
#include "core/Scene.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

namespace Brisko::App {

using namespace Game::Logic;

void SessionSummary::Watch(Engine::Runtime& runtime) {
    // The handler keeps a pointer to this summary, which must therefore stay alive while the
    // runtime can raise events.
    runtime.Scenes().OnActiveSceneChanged.Add([this](Engine::Scene*, Engine::Scene* next) {
        // Once true it stays true, even if another scene follows.
        mainSceneSeen =
            mainSceneSeen || (next != nullptr && next->BuildIndex() == static_cast<int>(Core::Scene::Main));
    });
    // Before the scenes are destroyed: GameCore is gone afterwards.
    runtime.OnQuit.Add([this] {
        // Without a GameCore the date keeps its earlier value.
        if (Core::GameCore* core = Core::GameCore::Instance()) {
            lastSession = core->LastSessionDateTime();
        }
    });
}

void SessionSummary::Print(const Engine::Runtime& runtime, std::ostream& out) const {
    auto statistics = Storage::DataStorage::Get<Statistics::StatisticData>();
    const std::string notice = Storage::DataStorage::Notice();
    out << fmt::format("ran {0:.1f} s of game time in {1} frames\n", runtime.Time().time,
                       runtime.Time().frameCount);
    out << "main scene: " << (mainSceneSeen ? "loaded" : "NOT loaded") << "\n";
    out << "previous session: "
        << (lastSession == Engine::DateTime::MinValue ? std::string("none (first run)")
                                                      : lastSession.ToString("yyyy-MM-dd HH:mm:ss"))
        << "\n";
    out << "tap coins: " << Utils::Helpers::GetFormattedValue(Currencies::Wallet::TapCoins()) << " ("
        << Currencies::Wallet::TapCoins().ToString() << ")\n";
    out << "gems: " << Currencies::Wallet::Gems().ToString()
        << ", RUXO gems: " << Currencies::Wallet::GemsRuxo().ToString() << "\n";
    out << fmt::format("taps: {0} total, {1} this session\n", statistics->TotalTaps(),
                       statistics->CurrentSessionTaps());
    out << fmt::format("play time: {0} total, {1} this session\n",
                       Utils::Helpers::GetFormattedTime(statistics->TotalPlayTime()),
                       Utils::Helpers::GetFormattedTime(statistics->CurrentSessionPlayTime()));
    out << fmt::format("reinvestments: {0}, packages opened: {1}\n", statistics->ReinvestsCount(),
                       statistics->DroppedPackages());
    // Prints one line per line of the notice; "a\nb" gives "a" and "b", and an empty notice prints
    // nothing. Capping `end` at the size matters: on the last line find returns npos, and npos + 1
    // would wrap to 0 and restart the loop.
    for (size_t start = 0, end = 0; start < notice.size(); start = end + 1) {
        end = std::min(notice.find('\n', start), notice.size());
        out << "notice: " << notice.substr(start, end - start) << "\n";
    }
    if (Storage::DataStorage::IsSaved()) {
        out << "saved on quit\n";
    } else {
        out << "NOT saved on quit: " << Storage::AppPrefs::Store().SaveError() << "\n";
    }
    // Zero means the figure could not be read, so the line is left out.
    if (const long peak = PeakResidentKiB(); peak > 0) {
        out << fmt::format("peak memory: {0} KiB\n", peak);
    }
    out.flush();
}

int SessionSummary::ExitCode() const {
    // A missing main scene takes precedence over a failed save.
    if (!mainSceneSeen) {
        return MainSceneMissing;
    }
    return Storage::DataStorage::IsSaved() ? 0 : NotSaved;
}

// Reads the kernel's peak resident size for this process. For "VmHWM:    5120 kB" the number is
// parsed after the six-character label, skipping blanks and stopping at the unit, which gives
// 5120. If the file or the entry is absent, the result is 0.
long SessionSummary::PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

}  // namespace Brisko::App
