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
    if (DroneController* drone = _droneController.Get()) {
        _flyoutListener =
            drone->OnFlyout().Add([this] { _speed = _droneSettings.PropellersRotationMaxSpeed(); });
    }
}

void Propeller::Update() {
    GetTransform()->Rotate(Engine::Vector3::Up(), -_speed * Engine::Time::DeltaTime());
}

void Propeller::OnDestroy() {
    if (DroneController* drone = _droneController.Get(); drone != nullptr && _flyoutListener != 0) {
        drone->OnFlyout().Remove(_flyoutListener);
    }
    _flyoutListener = 0;
}

}  // namespace Brisko::Game::Logic::DropLoot
