/*
 * Reports tilt or zoom limits whose minimum exceeds the maximum; equal limits pass, and both pairs
 * are checked even if one fails.
 */
#include "touch/PlayerCameraConfig.h"

namespace Brisko::Game::Logic::Camera {

void PlayerCameraConfig::CheckJson(PlayerCameraConfig& camera, const Engine::JsonScope& at) {
    if (camera._minCameraAngle > camera._maxCameraAngle) {
        at.Error("minCameraAngle", "must not exceed maxCameraAngle");
    }
    if (camera._minZoom > camera._maxZoom) {
        at.Error("minZoom", "must not exceed maxZoom");
    }
}

}  // namespace Brisko::Game::Logic::Camera
