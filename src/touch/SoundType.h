#pragma once
// The game's one-shot sound effects, and their names. CoinTap (a paying touch of the house) and LevelUp (a
// finished room level) come after the four stored values.

#include <string>

namespace Brisko::Game::Logic::Sound {

enum class SoundType { ButtonTap = 0, DroneSpawn = 1, DroneTap = 2, LootSpawn = 3, CoinTap = 4, LevelUp = 5 };

// The enumeration's name ("ButtonTap"), or the number for a value outside it.
std::string SoundTypeName(SoundType type);

}  // namespace Brisko::Game::Logic::Sound
