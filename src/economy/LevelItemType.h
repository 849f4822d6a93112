#pragma once
// The kinds of room item (the room itself and its five furnishings), and their names.

#include "engine/base/EnumNames.h"

#include <string>

namespace Brisko::Game::Logic::Levels {

enum class LevelItemType { Room = 0, Bed = 1, Lamp = 2, Posters = 3, Shelf = 4, Workplace = 5 };

// The names the data files use.
constexpr auto EnumNamesOf(LevelItemType) {
    return Engine::MakeEnumNames<LevelItemType>("LevelItemType", {{LevelItemType::Room, "Room"},
                                                                  {LevelItemType::Bed, "Bed"},
                                                                  {LevelItemType::Lamp, "Lamp"},
                                                                  {LevelItemType::Posters, "Posters"},
                                                                  {LevelItemType::Shelf, "Shelf"},
                                                                  {LevelItemType::Workplace, "Workplace"}});
}

// The enumeration's name ("Room"), or the number for a value outside it.
inline std::string LevelItemTypeName(LevelItemType value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Levels
