#include "economy/DroneSpawner.h"

#include "economy/DroneController.h"
#include "economy/LevelPivots.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "touch/CurrentConfig.h"

namespace Brisko::Game::Logic::DropLoot {

void DroneSpawner::Start() {
    _dronePrefab = CurrentGlobalConfig().DropLootConfig().DroneSettings().DronePrefab();
    _started = true;
}

DroneController* DroneSpawner::Spawn() {
    // A spawn asked for before this component's first frame still uses the configured template.
    if (!_started) {
        Start();
    }
    const Levels::LevelPivots* pivots = Levels::LevelPivots::Instance();
    Engine::GameObject* object =
        Engine::Prefabs::Instantiate(_dronePrefab, pivots ? pivots->HouseRoot() : nullptr);
    if (object == nullptr) {
        return nullptr;
    }
    DroneController* drone = object->GetComponent<DroneController>();
    if (drone == nullptr) {
        Engine::Log::ErrorFormat("Drone prefab \"{0}\" has no DroneController", _dronePrefab.name);
        Engine::GameObject::Destroy(object);
        return nullptr;
    }
    return drone;
}

}  // namespace Brisko::Game::Logic::DropLoot
