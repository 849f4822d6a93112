#pragma once

#include <string>

namespace Brisko::Game::Logic::Creatures {

// The value is what is persisted.
enum class Character {
    DefaultRaccoon = 0,
    BrownRaccoon = 1,
    OrangeRaccoon = 2,
    BlueRaccoon = 3,
    YellowRaccoon = 4,
    LightBlueRaccoon = 5,
    RedRaccoon = 6,
    GreenRaccoon = 7,
    VioletRaccoon = 8,
};

std::string CharacterName(Character character);

}  // namespace Brisko::Game::Logic::Creatures
