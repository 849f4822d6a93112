/*
 * Turns an item type into readable text with a switch over the enumerators.
 */
#include "economy/LevelItemType.h"

namespace Brisko::Game::Logic::Levels {

std::string LevelItemTypeName(LevelItemType value) {
    switch (value) {
        case LevelItemType::Room:
            return "Room";
        case LevelItemType::Bed:
            return "Bed";
        case LevelItemType::Lamp:
            return "Lamp";
        case LevelItemType::Posters:
            return "Posters";
        case LevelItemType::Shelf:
            return "Shelf";
        case LevelItemType::Workplace:
            return "Workplace";
    }
    // Reached only by a number cast to the type without a matching enumerator: 6 gives "6".
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Levels
