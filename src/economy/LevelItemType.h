#pragma once
// The kinds of room item (the room itself and its five furnishings), and their names.

#include <string>

namespace Brisko::Game::Logic::Levels {

enum class LevelItemType { Room = 0, Bed = 1, Lamp = 2, Posters = 3, Shelf = 4, Workplace = 5 };

// The enumeration's name ("Bed"), or the number for a value outside it.
std::string LevelItemTypeName(LevelItemType type);

}  // namespace Brisko::Game::Logic::Levels
