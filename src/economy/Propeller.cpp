/*
 * Spins the propeller each frame at a speed that Start takes from the settings and the drone's
 * flyout event later raises.
 */
#include "economy/Propeller.h"

#include "economy/DroneController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace Brisko::Game::Logic::DropLoot {

void Propeller::SetDroneController(DroneController* drone) {
    _droneController = drone;
}

void Propeller::Start() {
    _speed = _droneSettings.PropellersRotationSpeed();
    // The drone is looked up only here, so it has to be set before Start; without one the speed
    // never rises.
    if (DroneController* drone = _droneController.Get()) {
        _flyoutSubscription =
            drone->OnFlyout().Subscribe([this] { _speed = _droneSettings.PropellersRotationMaxSpeed(); });
    }
}

void Propeller::Update() {
    // Scaled by the frame time: 360 degrees per second over 0.02 s turns it by -7.2 degrees.
    GetTransform()->Rotate(Engine::Vector3::Up(), -_speed * Engine::Time::DeltaTime());
}

}  // namespace Brisko::Game::Logic::DropLoot
