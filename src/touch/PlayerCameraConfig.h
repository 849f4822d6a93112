#pragma once
// The camera's settings: turning speeds, tilt limits and zoom range.

#include "engine/json/FieldTable.h"

namespace Brisko::Game::Logic::Camera {

class PlayerCameraConfig {
public:
    PlayerCameraConfig() = default;
    PlayerCameraConfig(float xRotationSpeed, float yRotationSpeed, float minCameraAngle, float maxCameraAngle,
                       float zoomSpeed, float minZoom, float maxZoom)
        : _xRotationSpeed(xRotationSpeed),
          _yRotationSpeed(yRotationSpeed),
          _minCameraAngle(minCameraAngle),
          _maxCameraAngle(maxCameraAngle),
          _zoomSpeed(zoomSpeed),
          _minZoom(minZoom),
          _maxZoom(maxZoom) {}

    // Degrees per pixel of swipe.
    float XRotationSpeed() const { return _xRotationSpeed; }
    float YRotationSpeed() const { return _yRotationSpeed; }
    // Tilt limits in degrees.
    float MinCameraAngle() const { return _minCameraAngle; }
    float MaxCameraAngle() const { return _maxCameraAngle; }
    // Camera units per unit of zoom.
    float ZoomSpeed() const { return _zoomSpeed; }
    // Limits of the camera's local depth.
    float MinZoom() const { return _minZoom; }
    float MaxZoom() const { return _maxZoom; }

    // The tilt wraps through 360 degrees from the horizon down, so its lower limit is at most 0.
    static constexpr auto JsonFields() {
        using P = PlayerCameraConfig;
        return Engine::JsonTable(
                   Engine::JsonField("xRotationSpeed", &P::_xRotationSpeed),
                   Engine::JsonField("yRotationSpeed", &P::_yRotationSpeed),
                   Engine::JsonField("minCameraAngle", &P::_minCameraAngle)
                       .Range(-90, 90)
                       .Rule([](const float& angle) { return angle <= 0; },
                             "{value} must be 0 or less (the tilt's lower limit is at or below the horizon)"),
                   Engine::JsonField("maxCameraAngle", &P::_maxCameraAngle).Range(-90, 90),
                   Engine::JsonField("zoomSpeed", &P::_zoomSpeed), Engine::JsonField("minZoom", &P::_minZoom),
                   Engine::JsonField("maxZoom", &P::_maxZoom))
            .Check(&P::CheckJson);
    }

private:
    static void CheckJson(PlayerCameraConfig& camera, const Engine::JsonScope& at);
    float _xRotationSpeed = 0;
    float _yRotationSpeed = 0;
    float _minCameraAngle = 0;
    float _maxCameraAngle = 0;
    float _zoomSpeed = 0;
    float _minZoom = 0;
    float _maxZoom = 0;
};

}  // namespace Brisko::Game::Logic::Camera
