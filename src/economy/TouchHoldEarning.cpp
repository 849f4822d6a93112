#include "economy/TouchHoldEarning.h"

#include "touch/TouchEarningController.h"

namespace Brisko::Game::Logic::Boosts {

void TouchHoldEarning::Activate() {
    Boost::Activate();
    // A loaded boost whose time is already over has finished (and switched back to tapping) inside the base
    // activation; switching to holding now would leave hold earning on with no boost behind it.
    if (HasFinished()) {
        return;
    }
    Touch::TouchEarningController::Instance().SetState(Touch::TouchEarningState::Hold);
}

void TouchHoldEarning::Deactivate() {
    StopTick();
    Touch::TouchEarningController::Instance().SetState(Touch::TouchEarningState::Tap);
}

}  // namespace Brisko::Game::Logic::Boosts
