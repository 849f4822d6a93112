/*
 * Names the two creature types; other values, such as 0, which has no enumerator, come out as
 * their number.
 */
#include "economy/CreatureType.h"

namespace Brisko::Game::Logic::Creatures {

std::string CreatureTypeName(CreatureType value) {
    switch (value) {
        case CreatureType::Character:
            return "Character";
        case CreatureType::Pet:
            return "Pet";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Creatures
