/*
 * Reports a time-limited boost without a duration, a rule over two fields that neither can check
 * alone.
 */
#include "economy/BoostItemConfig.h"

namespace Brisko::Game::Logic::Boosts {

void BoostItemConfig::CheckJson(BoostItemConfig& boost, const Engine::JsonScope& at) {
    if (boost._durationType == BoostDurationType::TimeLimit && boost._durationTimeHours <= 0) {
        at.Error("durationTimeHours", "a time-limited boost needs a duration above 0");
    }
}

}  // namespace Brisko::Game::Logic::Boosts
