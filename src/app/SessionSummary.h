#pragma once
// What a run of the game prints when it ends: game time and frames, whether the main scene was reached,
// the previous session, balances and statistics, and whether they were saved on quit (and what the player
// was told about the saved game).

#include "engine/base/DateTime.h"

#include <iosfwd>

namespace Engine {
class Runtime;
}

namespace Brisko::App {

struct SessionSummary {
    // Exit codes of a run that ended (0: the main scene was reached and everything saved).
    static constexpr int MainSceneMissing = 1;
    static constexpr int NotSaved = 4;

    bool mainSceneSeen = false;
    Engine::DateTime lastSession = Engine::DateTime::MinValue;

    // Watches the active scene and remembers the previous session as GameCore read it at boot.
    void Watch(Engine::Runtime& runtime);
    // Call after the run ended (the records stay readable through DataStorage).
    void Print(const Engine::Runtime& runtime, std::ostream& out) const;
    int ExitCode() const;

    // This process's peak resident memory (VmHWM) in KiB; 0 where the platform does not tell. Unlike
    // ru_maxrss it belongs to this program alone, not to the process it was started from.
    static long PeakResidentKiB();
};

}  // namespace Brisko::App
