#pragma once
// A drone's propeller: turns about its local vertical axis, faster once the drone flies off.

#include "economy/DroneSettings.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <utility>

namespace Brisko::Game::Logic::DropLoot {

class DroneController;

class Propeller : public Engine::Component {
public:
    explicit Propeller(DroneSettings droneSettings) : _droneSettings(std::move(droneSettings)) {}

    // Set by the prefab builder.
    void SetDroneController(DroneController* drone);
    // Degrees per second.
    float Speed() const { return _speed; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<DroneController> _droneController;
    float _speed = 1;
    DroneSettings _droneSettings;
    Engine::Subscription _flyoutSubscription;
};

}  // namespace Brisko::Game::Logic::DropLoot
