/*
 * Polls the tapping state once per interval and turns it into one of three animator flags. Awake
 * finds the animator, OnEnable starts the polling routine and OnDisable stops it, so a disabled
 * character is not polled. Each round picks one flag and hands it to Animate, which clears the
 * other two.
 */
#include "economy/PlayerCharacterController.h"

#include "engine/scene/GameObject.h"
#include "engine/world/Animator.h"
#include "touch/GameTouchSpace.h"
#include "touch/TouchEarningController.h"

namespace Brisko::Game::Logic::Creatures {

void PlayerCharacterController::Awake() {
    _animator = GetGameObject()->GetComponentInChildren<Engine::Animator>(true);
    CreatureController::Awake();
}

void PlayerCharacterController::OnEnable() {
    _checkCo = StartRoutine(CheckCo());
}

void PlayerCharacterController::OnDisable() {
    StopRoutine(_checkCo);
}

Engine::Routine<> PlayerCharacterController::CheckCo() {
    while (true) {
        // Looked up anew each round; while there is no touch space the rate counts as 0 and the
        // character sleeps.
        const Touch::GameTouchSpace* space = Touch::GameTouchSpace::Instance();
        const int n = space ? space->TapsPerSecond() : 0;
        if (Touch::TouchEarningController::Instance().State() == Touch::TouchEarningState::Tap) {
            if (n <= 0) {
                Animate(GoToSleepTrigger);
            } else if (static_cast<float>(n) < _characterSettings.QuickTapping()) {
                Animate(TypingTrigger);
            } else {
                Animate(FastTypingTrigger);
            }
        } else {
            // Outside the Tap state the tap rate is ignored and only holding matters, so there is
            // no plain typing here.
            Animate(space && space->IsHolding() ? FastTypingTrigger : GoToSleepTrigger);
        }
        co_await Engine::WaitForSeconds{CheckInterval};
    }
}

void PlayerCharacterController::Animate(std::string_view parameter) {
    if (_animator == nullptr) {
        return;
    }
    // These are bool parameters that keep their value, so the previous one has to be cleared when
    // another is set.
    for (std::string_view name : {GoToSleepTrigger, TypingTrigger, FastTypingTrigger}) {
        _animator->SetBool(name, name == parameter);
    }
}

}  // namespace Brisko::Game::Logic::Creatures
