#pragma once
// The player characters (raccoon skins); the values are what the saved creatures store.

#include <string>

namespace Brisko::Game::Logic::Creatures {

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
