/*
 * Moves a package from being carried to falling to being opened, using the body's kinematic flag
 * as the falling state.
 */
#include "economy/Package.h"

#include "economy/DroneController.h"
#include "economy/DropLootController.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "touch/SoundPlayController.h"

namespace Brisko::Game::Logic::DropLoot {

void Package::SetDrone(DroneController* drone) {
    _drone = drone;
}

void Package::Awake() {
    // Either lookup may give nullptr, which the later methods check for.
    _rigidbody = GetGameObject()->GetComponent<Engine::Rigidbody>();
    _collider = GetGameObject()->GetComponent<Engine::Collider>();
}

void Package::Start() {
    if (_rigidbody != nullptr) {
        _rigidbody->SetIsKinematic(true);
    }
    // The package starts out at the drone, so contact between their colliders is switched off.
    DroneController* drone = _drone.Get();
    if (_collider != nullptr && drone != nullptr && drone->Collider() != nullptr) {
        Engine::Physics::IgnoreCollision(_collider, drone->Collider());
    }
}

void Package::StartFalling() {
    if (_rigidbody != nullptr) {
        _rigidbody->SetIsKinematic(false);
    }
}

bool Package::IsFalling() const {
    // A package without a body never counts as falling.
    return _rigidbody != nullptr && !_rigidbody->IsKinematic();
}

void Package::OnTriggerEnter(Engine::Collider* /*other*/) {
    if (_opened) {
        return;
    }
    // Set before the loot is granted, so another contact cannot grant it twice.
    _opened = true;
    DropLootController::Instance().ReceiveLoot(GetTransform());
    Sound::SoundPlayController::Instance().PlaySound(Sound::SoundType::LootSpawn);
    Engine::GameObject::Destroy(GetGameObject());
}

}  // namespace Brisko::Game::Logic::DropLoot
