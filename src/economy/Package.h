#pragma once
// The drone's package: held by the drone (kinematic), falling once released, and opened on its first
// trigger contact, which grants the loot.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Brisko::Game::Logic::DropLoot {

class DroneController;

class Package : public Engine::Component {
public:
    // Set by the prefab builder.
    void SetDrone(DroneController* drone);

    // The body stops being kinematic and falls under gravity.
    void StartFalling();
    bool IsFalling() const;

    void OnTriggerEnter(Engine::Collider* other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<DroneController> _drone;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    bool _opened = false;
};

}  // namespace Brisko::Game::Logic::DropLoot
