#pragma once
// The game's one-shot sound effects, and their names. CoinTap (a paying touch of the house) and LevelUp (a
// finished room level) come after the four stored values.

#include "engine/base/EnumNames.h"

#include <string>

namespace Brisko::Game::Logic::Sound {

enum class SoundType { ButtonTap = 0, DroneSpawn = 1, DroneTap = 2, LootSpawn = 3, CoinTap = 4, LevelUp = 5 };

// The names the data files use.
constexpr auto EnumNamesOf(SoundType) {
    return Engine::MakeEnumNames<SoundType>("SoundType", {{SoundType::ButtonTap, "ButtonTap"},
                                                          {SoundType::DroneSpawn, "DroneSpawn"},
                                                          {SoundType::DroneTap, "DroneTap"},
                                                          {SoundType::LootSpawn, "LootSpawn"},
                                                          {SoundType::CoinTap, "CoinTap"},
                                                          {SoundType::LevelUp, "LevelUp"}});
}

// The enumeration's name ("ButtonTap"), or the number for a value outside it.
inline std::string SoundTypeName(SoundType value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Sound
