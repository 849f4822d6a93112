#pragma once
// The pets (robot skins); the values are what the saved creatures store, None meaning no pet.

#include "engine/base/EnumNames.h"

#include <string>

namespace Brisko::Game::Logic::Creatures {

enum class Pet {
    None = 0,
    DefaultRobot = 1,
    BrownRobot = 2,
    OrangeRobot = 3,
    BlueRobot = 4,
    YellowRobot = 5,
    LightBlueRobot = 6,
    RedRobot = 7,
    GreenRobot = 8,
    VioletRobot = 9,
};

// The names the data files use.
constexpr auto EnumNamesOf(Pet) {
    return Engine::MakeEnumNames<Pet>("Pet", {{Pet::None, "None"},
                                              {Pet::DefaultRobot, "DefaultRobot"},
                                              {Pet::BrownRobot, "BrownRobot"},
                                              {Pet::OrangeRobot, "OrangeRobot"},
                                              {Pet::BlueRobot, "BlueRobot"},
                                              {Pet::YellowRobot, "YellowRobot"},
                                              {Pet::LightBlueRobot, "LightBlueRobot"},
                                              {Pet::RedRobot, "RedRobot"},
                                              {Pet::GreenRobot, "GreenRobot"},
                                              {Pet::VioletRobot, "VioletRobot"}});
}

// The enumeration's name ("None"), or the number for a value outside it.
inline std::string PetName(Pet value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Creatures
