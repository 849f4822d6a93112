#pragma once
// Counts how the player plays; the counts live in StatisticData.

#include "core/IInitializable.h"
#include "core/PlainSingleton.h"
#include "engine/routine/Routine.h"

namespace Brisko::Game::Logic::Statistics {

class StatisticController : public Utils::PlainSingleton<StatisticController>, public Utils::IInitializable {
public:
    static constexpr double UpdateIntervalSeconds = 1.0;

    StatisticController() = default;

    // Starts the play-time routine through RoutineRunner (at boot, before the main scene loads).
    void Initialize() override;
    void Dispose();

    // One more credited tap: session and total.
    void IncreaseTaps();
    void IncreaseReinvsts();
    // Session taps and session play time back to 0 (at each reinvestment).
    void ResetCurrentSessionValues();

private:
    static Engine::Routine<> UpdateCo();

    Engine::RoutineHandle _updateCo;
};

}  // namespace Brisko::Game::Logic::Statistics
