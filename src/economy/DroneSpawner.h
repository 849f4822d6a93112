#pragma once
// Builds drones from the configured template under the house's turning root.

#include "core/SingletonPersistent.h"
#include "engine/scene/Prefab.h"

#include <utility>

namespace Brisko::Game::Logic::DropLoot {

class DroneController;

class DroneSpawner : public Utils::SceneSingleton<DroneSpawner> {
public:
    explicit DroneSpawner(Engine::Prefab dronePrefab) : _dronePrefab(std::move(dronePrefab)) {}

    // nullptr (logged) when the template cannot be built or has no DroneController.
    DroneController* Spawn();

private:
    Engine::Prefab _dronePrefab;
};

}  // namespace Brisko::Game::Logic::DropLoot
