#pragma once
// The player characters (raccoon skins); the values are what the saved creatures store.

#include "engine/base/EnumNames.h"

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

// The names the data files use.
constexpr auto EnumNamesOf(Character) {
    return Engine::MakeEnumNames<Character>("Character", {{Character::DefaultRaccoon, "DefaultRaccoon"},
                                                          {Character::BrownRaccoon, "BrownRaccoon"},
                                                          {Character::OrangeRaccoon, "OrangeRaccoon"},
                                                          {Character::BlueRaccoon, "BlueRaccoon"},
                                                          {Character::YellowRaccoon, "YellowRaccoon"},
                                                          {Character::LightBlueRaccoon, "LightBlueRaccoon"},
                                                          {Character::RedRaccoon, "RedRaccoon"},
                                                          {Character::GreenRaccoon, "GreenRaccoon"},
                                                          {Character::VioletRaccoon, "VioletRaccoon"}});
}

// The enumeration's name ("DefaultRaccoon"), or the number for a value outside it.
inline std::string CharacterName(Character value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Creatures
