#pragma once
// The reset when a new round begins (found by the version check, or after importing a key on a new device).
// The level progression and the passive earning reset themselves on OnNewRound, which the composition root
// subscribes in that order (LevelProgressController.resetNewRound, then PassiveEarningController
// .setInvestmentBack); then the statistics and the tap-coin balance go back to zero. The changed records are
// written by the data store's normal saving.

#include "engine/base/Event.h"

namespace Brisko::Game::Logic::Online {

class RoundReset {
public:
    static Engine::Event<>& OnNewRound();
    static void Run();
};

}  // namespace Brisko::Game::Logic::Online
