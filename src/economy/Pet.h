#pragma once
// The pets (robot skins); the values are what the saved creatures store, None meaning no pet.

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

std::string PetName(Pet pet);

}  // namespace Brisko::Game::Logic::Creatures
