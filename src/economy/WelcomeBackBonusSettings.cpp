#include "economy/WelcomeBackBonusSettings.h"

#include <string>

namespace Brisko::Game::Logic::WelcomeBack {

// The bonus interpolates between the two times, dividing by their difference.
void WelcomeBackBonusSettings::CheckJson(WelcomeBackBonusSettings& settings, const Engine::JsonScope& at) {
    if (settings._minTimeMinutes >= settings._maxTimeMinutes) {
        at.Error("maxTimeMinutes",
                 "must be above minTimeMinutes (" + std::to_string(settings._minTimeMinutes) + ")");
        settings._maxTimeMinutes = settings._minTimeMinutes + 1;
    }
    // A longer absence never earns less.
    if (settings._maxEarning < settings._minEarning) {
        at.Error("maxEarning", "must be at least minEarning (" + std::to_string(settings._minEarning) + ")");
        settings._maxEarning = settings._minEarning;
    }
}

}  // namespace Brisko::Game::Logic::WelcomeBack
