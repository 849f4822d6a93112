/*
 * Builds a drone under the house root, or at no parent without pivots, and returns it idle: the
 * caller must still call Init and StartFlyingAround, as DropLootController::SpawnDrone does.
 */
#include "economy/DroneSpawner.h"

#include "core/LevelPivots.h"
#include "economy/DroneController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace Brisko::Game::Logic::DropLoot {

DroneController* DroneSpawner::Spawn() {
    const Levels::LevelPivots* pivots = Levels::LevelPivots::Instance();
    Engine::GameObject* object =
        Engine::Prefabs::Instantiate(_dronePrefab, pivots ? pivots->HouseRoot() : nullptr);
    if (object == nullptr) {
        return nullptr;
    }
    DroneController* drone = object->GetComponent<DroneController>();
    if (drone == nullptr) {
        Engine::Log::ErrorFormat("Drone prefab \"{0}\" has no DroneController", _dronePrefab.name);
        // The caller gets only nullptr and could not remove this object itself.
        Engine::GameObject::Destroy(object);
        return nullptr;
    }
    return drone;
}

}  // namespace Brisko::Game::Logic::DropLoot
