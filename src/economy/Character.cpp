/*
 * Gives the enumerator's own spelling for a known raccoon and the decimal number for other values.
 */
#include "economy/Character.h"

namespace Brisko::Game::Logic::Creatures {

// The switch has no default branch, so a value without a case falls through to the number after
// it: 12 gives "12". A new enumerator needs its own case here to get a name.
std::string CharacterName(Character value) {
    switch (value) {
        case Character::DefaultRaccoon:
            return "DefaultRaccoon";
        case Character::BrownRaccoon:
            return "BrownRaccoon";
        case Character::OrangeRaccoon:
            return "OrangeRaccoon";
        case Character::BlueRaccoon:
            return "BlueRaccoon";
        case Character::YellowRaccoon:
            return "YellowRaccoon";
        case Character::LightBlueRaccoon:
            return "LightBlueRaccoon";
        case Character::RedRaccoon:
            return "RedRaccoon";
        case Character::GreenRaccoon:
            return "GreenRaccoon";
        case Character::VioletRaccoon:
            return "VioletRaccoon";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Creatures
