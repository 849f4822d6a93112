#pragma once
// What a run of the game prints when it ends: game time and frames, whether the main scene was reached,
// the previous session, balances and statistics as they were saved on quit.

#include "engine/base/DateTime.h"

#include <iosfwd>

namespace Engine {
class Runtime;
}

namespace Brisko::App {

struct SessionSummary {
    bool mainSceneSeen = false;
    Engine::DateTime lastSession = Engine::DateTime::MinValue;

    // Watches the active scene and remembers the previous session as GameCore read it at boot.
    void Watch(Engine::Runtime& runtime);
    // Call after the run ended (the records stay readable through DataStorage).
    void Print(const Engine::Runtime& runtime, std::ostream& out) const;

    // This process's peak resident memory (VmHWM) in KiB; 0 where the platform does not tell. Unlike
    // ru_maxrss it belongs to this program alone, not to the process it was started from.
    static long PeakResidentKiB();
};

}  // namespace Brisko::App
