#pragma once
// The camera's settings: turning speeds, tilt limits and zoom range.

#include "core/ConfigAccess.h"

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

private:
    friend class Brisko::Content::ConfigReader;
    float _xRotationSpeed = 0;
    float _yRotationSpeed = 0;
    float _minCameraAngle = 0;
    float _maxCameraAngle = 0;
    float _zoomSpeed = 0;
    float _minZoom = 0;
    float _maxZoom = 0;
};

}  // namespace Brisko::Game::Logic::Camera
