/*
 * Warns about a configured boost of another type but leaves the settings unchanged, so the
 * mismatched boost stays in use.
 */
#include "economy/ReinvestmentSettings.h"

namespace Brisko::Game::Logic::Reinvestment {

void ReinvestmentSettings::CheckJson(ReinvestmentSettings& settings, const Engine::JsonScope& at) {
    const Boosts::BoostItemConfig* boost = settings.ReinvestmentBoost();
    // Null is a valid configuration and passes without a warning.
    if (boost != nullptr && boost->BoostType() != Boosts::BoostType::Reinvestment) {
        at.Warning("reinvestmentBoost",
                   "is a " + Boosts::BoostTypeName(boost->BoostType()) + " boost; expected Reinvestment");
    }
}

}  // namespace Brisko::Game::Logic::Reinvestment
