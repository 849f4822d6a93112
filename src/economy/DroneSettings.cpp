/*
 * Reports a life time range given backwards and swaps its ends, so that DroneController::Init
 * draws from an ordered range.
 */
#include "economy/DroneSettings.h"

#include <utility>

namespace Brisko::Game::Logic::DropLoot {

void DroneSettings::CheckJson(DroneSettings& drone, const Engine::JsonScope& at) {
    if (drone._minLifeTimeSeconds > drone._maxLifeTimeSeconds) {
        at.Error("minLifeTimeSeconds", "must not exceed maxLifeTimeSeconds");
        std::swap(drone._minLifeTimeSeconds, drone._maxLifeTimeSeconds);
    }
}

}  // namespace Brisko::Game::Logic::DropLoot
