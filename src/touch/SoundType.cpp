/*
 * Turns a sound type into its name; the switch has no default, so a value outside the enumeration
 * falls through to the end and comes back as its number, 9 as "9".
 */
#include "touch/SoundType.h"

namespace Brisko::Game::Logic::Sound {

std::string SoundTypeName(SoundType value) {
    switch (value) {
        case SoundType::ButtonTap:
            return "ButtonTap";
        case SoundType::DroneSpawn:
            return "DroneSpawn";
        case SoundType::DroneTap:
            return "DroneTap";
        case SoundType::LootSpawn:
            return "LootSpawn";
        case SoundType::CoinTap:
            return "CoinTap";
        case SoundType::LevelUp:
            return "LevelUp";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Sound
