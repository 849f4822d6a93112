/*
 * Turns a pet value into its enumerator's name, which RecordedCreature puts into its text form; a
 * value outside the enumeration comes out as its number.
 */
#include "economy/Pet.h"

namespace Brisko::Game::Logic::Creatures {

std::string PetName(Pet value) {
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator added to Pet but not here.
    switch (value) {
        case Pet::None:
            return "None";
        case Pet::DefaultRobot:
            return "DefaultRobot";
        case Pet::BrownRobot:
            return "BrownRobot";
        case Pet::OrangeRobot:
            return "OrangeRobot";
        case Pet::BlueRobot:
            return "BlueRobot";
        case Pet::YellowRobot:
            return "YellowRobot";
        case Pet::LightBlueRobot:
            return "LightBlueRobot";
        case Pet::RedRobot:
            return "RedRobot";
        case Pet::GreenRobot:
            return "GreenRobot";
        case Pet::VioletRobot:
            return "VioletRobot";
    }
    // Reached only by values without an enumerator: 12 gives "12".
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Creatures
