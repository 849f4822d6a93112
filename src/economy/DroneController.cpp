/*
 * Runs a drone through its life with three routines: a lifetime timer, a circling flight and a
 * fly-off. Init starts the timer and StartFlyingAround the circling. Either the timer runs out and
 * destroys the drone, or a tap stops both routines, releases the package and starts the fly-off,
 * which destroys the drone at its end. OnDestroy then tells the listeners in both cases.
 */
#include "economy/DroneController.h"

#include "core/DataStorage.h"
#include "core/LevelPivots.h"
#include "core/StatisticData.h"
#include "economy/GameRandom.h"
#include "economy/Package.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "touch/SoundPlayController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brisko::Game::Logic::DropLoot {

void DroneController::SetPackage(Package* package) {
    _package = package;
}

Package* DroneController::GetPackage() const {
    return _package.Get();
}

void DroneController::Awake() {
    _collider = GetGameObject()->GetComponent<Engine::Collider>();
    _animator = GetGameObject()->GetComponentInChildren<Engine::Animator>(true);
    _statisticData = Storage::DataStorage::Get<Statistics::StatisticData>();
}

void DroneController::Init(const DroneSettings& settings) {
    _lifeTime = Utils::GameRandom::Range(settings.MinLifeTimeSeconds(), settings.MaxLifeTimeSeconds());
    // Only the address is kept and the routines read it later, so the settings must outlive the
    // drone.
    _droneSettings = &settings;
    // A repeated Init replaces the running timer, so an earlier, shorter draw cannot end the
    // drone.
    StopRoutine(_lifeTimeCo);
    _lifeTimeCo = StartRoutine(LifeTimeCo(_lifeTime));
}

Engine::Routine<> DroneController::LifeTimeCo(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    Destroy();
}

void DroneController::StartFlyingAround() {
    StopRoutine(_flyAroundCo);
    _flyAroundCo = StartRoutine(FlyAroundCo());
}

void DroneController::StopFlyingAround() {
    StopRoutine(_flyAroundCo);
}

Engine::Routine<> DroneController::FlyAroundCo() {
    constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
    const float startAngle = Utils::GameRandom::Range(0.0f, TwoPi);
    float t = 0;
    while (true) {
        // One lap takes 1 / FlySpeed seconds; the lap after a full turn starts again from the start angle.
        if (t >= 1) {
            t = 0;
        }
        // Read again on each frame. Without settings all three values are 0 and the drone rests at
        // its parent's origin.
        const float speed = _droneSettings ? _droneSettings->FlySpeed() : 0.0f;
        const float radius = _droneSettings ? _droneSettings->FlyRadius() : 0.0f;
        const float height = _droneSettings ? _droneSettings->FlyHeight() : 0.0f;
        t += Engine::Time::DeltaTime() * speed;
        // Example: at 0.25 laps per second a frame of 0.1 seconds adds 0.025 to t, which is 9
        // degrees. The cap ends a lap exactly at the start angle; any overshoot is dropped, not
        // carried into the next lap.
        const float angle = startAngle + TwoPi * std::min(t, 1.0f);
        GetTransform()->SetLocalPosition({radius * std::cos(angle), height, radius * std::sin(angle)});
        co_await Engine::NextFrame{};
    }
}

void DroneController::OnPointerClick(const Engine::PointerEventData& /*event*/) {
    // A released drone is flying off: one drone gives at most one loot.
    if (_packageReleased) {
        return;
    }
    // Counted before the package is looked at, so a tap counts even if the package is already
    // gone.
    if (_statisticData) {
        _statisticData->SetDroppedPackages(_statisticData->DroppedPackages() + 1);
    }
    // Left running, the timer could destroy the drone in the middle of its fly-off.
    StopRoutine(_lifeTimeCo);
    Sound::SoundPlayController::Instance().PlaySound(Sound::SoundType::DroneTap);
    // The circling sets the position every frame and would work against FlyoutCo.
    StopFlyingAround();
    ReleasePackage();
    Flyout();
}

void DroneController::ReleasePackage() {
    // Set before the checks below, so a drone without a package is spent too and ignores further
    // taps.
    _packageReleased = true;
    Package* package = _package.Get();
    if (package == nullptr || package->IsDestroyRequested()) {
        Engine::Log::Warning("Package has already destroyed!");
        return;
    }
    // The package leaves the drone before it falls, since the drone flies away and is destroyed.
    const Levels::LevelPivots* pivots = Levels::LevelPivots::Instance();
    package->GetTransform()->SetParent(pivots ? pivots->HouseRoot() : nullptr, true);
    package->StartFalling();
}

void DroneController::Flyout() {
    // Raised at once, before the delay and the movement in FlyoutCo.
    _onFlyout.Invoke();
    if (_animator != nullptr) {
        _animator->SetTrigger(ReleaseTrigger);
    }
    StopRoutine(_flyoutCo);
    _flyoutCo = StartRoutine(FlyoutCo());
}

Engine::Routine<> DroneController::FlyoutCo() {
    const float delay = _droneSettings ? _droneSettings->FlyoutDelay() : 0.0f;
    co_await Engine::WaitForSeconds{delay};
    const Engine::Vector3 target = _droneSettings ? _droneSettings->FlyoutPosition() : Engine::Vector3{};
    const float speed = _droneSettings ? _droneSettings->FlyoutSpeed() : 0.0f;
    // The loop compares squared distances, so its limit of 1e-10 means within 0.00001 units of the
    // target.
    Engine::Transform* transform = GetTransform();
    // A drone that cannot move (no speed) leaves at once instead of hanging in the air for good.
    while (speed > 0 && (target - transform->Position()).SqrMagnitude() >= 1e-10f) {
        const Engine::Vector3 position = transform->Position();
        const Engine::Vector3 toTarget = target - position;
        const float step = Engine::Time::DeltaTime() * speed;
        const float distance = toTarget.Magnitude();
        // A step that reaches the target lands exactly on it, so the drone cannot overshoot.
        // Example: at distance 2 a step of 0.5 covers a quarter of the way; at distance 0.3 it
        // arrives.
        transform->SetPosition(distance <= step ? target : position + toTarget * (step / distance));
        co_await Engine::NextFrame{};
    }
    _packageReleased = true;
    Destroy();
}

void DroneController::Destroy() {
    Engine::GameObject::Destroy(GetGameObject());
}

void DroneController::OnDestroy() {
    StopAllRoutines();
    // DropLootController listens here to forget the drone and start spawning again, so the event
    // must be raised before its listeners are cleared.
    _onDestroying.Invoke();
    _onDestroying.Clear();
    _onFlyout.Clear();
}

}  // namespace Brisko::Game::Logic::DropLoot
