#pragma once
// A finished room level, celebrated while the game screen is up: a burst of coins from the fountain, a
// rising "Level up!" over the room and a short fanfare. With reduced motion the coins stay home.

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace Brisko::UI::Screens {

class LevelUpCelebration : public Engine::Component {
public:
    LevelUpCelebration(int coins, std::string text) : _coins(coins), _text(std::move(text)) {}

    void Celebrate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _coins;
    std::string _text;
    Engine::Subscription _levelReached;
};

}  // namespace Brisko::UI::Screens
