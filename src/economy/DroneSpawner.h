#pragma once
// Builds drones from the configured template under the house's turning root.

#include "core/SingletonPersistent.h"
#include "engine/scene/Prefab.h"

namespace Brisko::Game::Logic::DropLoot {

class DroneController;

class DroneSpawner : public Utils::SceneSingleton<DroneSpawner> {
public:
    // nullptr (logged) when the template cannot be built or has no DroneController.
    DroneController* Spawn();

protected:
    void Start() override;

private:
    Engine::Prefab _dronePrefab;
    bool _started = false;
};

}  // namespace Brisko::Game::Logic::DropLoot
