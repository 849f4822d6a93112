/*
 * Holds values behind getters without setters; ConfigReader, a friend, has access to the fields.
 * Drones keep a pointer to this object, so it must outlive them.
 */
#pragma once
// The drones' settings: template, spawn rate, life time, flight and fly-off.

#include "core/ConfigAccess.h"
#include "engine/base/Math.h"
#include "engine/scene/Prefab.h"

#include <cstdint>

namespace Brisko::Game::Logic::DropLoot {

class DroneSettings {
public:
    const Engine::Prefab& DronePrefab() const { return _dronePrefab; }
    // The wait before each draw, not the gap between drones: a failed draw waits again. With 10
    // seconds and 50 percent a drone takes about 20 seconds on average.
    float SpawnIntervalSeconds() const { return _spawnIntervalSeconds; }
    // 0..100.
    int32_t SpawnProbPercent() const { return _spawnProbPercent; }
    float MinLifeTimeSeconds() const { return _minLifeTimeSeconds; }
    float MaxLifeTimeSeconds() const { return _maxLifeTimeSeconds; }
    // Laps per second.
    float FlySpeed() const { return _droneFlySpeed; }
    // Radius and height are relative to the drone's parent, unlike FlyoutPosition.
    float FlyRadius() const { return _flyRadius; }
    float FlyHeight() const { return _flyHeight; }
    // Degrees per second.
    float PropellersRotationSpeed() const { return _propellersRotationSpeed; }
    float PropellersRotationMaxSpeed() const { return _propellersRotationMaxSpeed; }
    // Where a drone flies off to (world space).
    const Engine::Vector3& FlyoutPosition() const { return _flyoutPosition; }
    // Units per second.
    float FlyoutSpeed() const { return _flyoutSpeed; }
    // Seconds.
    float FlyoutDelay() const { return _flyoutDelay; }

private:
    friend class Brisko::Content::ConfigReader;
    Engine::Prefab _dronePrefab;
    float _spawnIntervalSeconds = 10;
    int32_t _spawnProbPercent = 50;
    float _minLifeTimeSeconds = 4;
    float _maxLifeTimeSeconds = 10;
    // At 1 a circle takes one second; at 0 the drone stays at its start angle.
    float _droneFlySpeed = 1;
    float _flyRadius = 1.5f;
    float _flyHeight = 1;
    float _propellersRotationSpeed = 1;
    float _propellersRotationMaxSpeed = 2;
    Engine::Vector3 _flyoutPosition{0, 5, 0};
    // At 0 or below the drone disappears right after the delay, without flying.
    float _flyoutSpeed = 1;
    float _flyoutDelay = 0.25f;
};

}  // namespace Brisko::Game::Logic::DropLoot
