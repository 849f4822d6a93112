/*
 * Declares a creature controller whose pose follows the touch input by polling, not by events. A
 * change in tapping therefore shows at the next check, up to about one CheckInterval later.
 */
#pragma once
// The shown character animates with the player's tapping: asleep, typing, or typing fast.

#include "economy/CharacterSettings.h"
#include "economy/CreatureController.h"
#include "engine/routine/Routine.h"

#include <string_view>
#include <utility>

namespace Engine {
class Animator;
}

namespace Brisko::Game::Logic::Creatures {

class PlayerCharacterController : public CreatureController {
public:
    // In seconds.
    static constexpr float CheckInterval = 1.0f;
    // The three names have to match bool parameters of the character's animator.
    static constexpr std::string_view TypingTrigger = "Typing";
    static constexpr std::string_view FastTypingTrigger = "FastTyping";
    static constexpr std::string_view GoToSleepTrigger = "Sleep";

    explicit PlayerCharacterController(CharacterSettings characterSettings)
        : _characterSettings(std::move(characterSettings)) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine<> CheckCo();
    void Animate(std::string_view parameter);

    // Null until Awake, and afterwards too if no child has an animator; Animate then does nothing.
    Engine::Animator* _animator = nullptr;
    CharacterSettings _characterSettings;
    // Kept from OnEnable so that OnDisable can stop that same routine.
    Engine::RoutineHandle _checkCo;
};

}  // namespace Brisko::Game::Logic::Creatures
