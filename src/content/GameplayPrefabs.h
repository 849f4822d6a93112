#pragma once
// The templates of everything the economy puts in the room: furnishings and rooms, characters and pets,
// the drone with its package and propellers, the coin effects and the reward pop-ups. Each is built from its
// look in the data files.

#include "content/GlobalConfig.h"

namespace Brisko::Content {

class GameplayPrefabs {
public:
    // Registers a prefab for every name the configuration uses (levels, creatures, drone, pop-ups) and the
    // coin effects. Names already registered are replaced, so a reload picks up changed looks.
    static void Register(const GlobalConfig& config);

    static constexpr const char* TapCoinsPrefab = "TapCoinsPS";
    static constexpr const char* DroppedCoinsPrefab = "DroppedCoinsPS";

    // Half the width of a room's floor: parts of a room look this far out are its walls.
    static constexpr float RoomHalfExtent = 3.0f;
    // The drone's collider: the body plus room for the rotors, easy to hit with a finger.
    static constexpr float DroneColliderSize = 1.1f;
};

}  // namespace Brisko::Content
