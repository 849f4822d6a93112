/*
 * Multiplies the base by the controller's current multiplier; with no reinvestments that is 0, so
 * nothing is added.
 */
#include "economy/ReinvestmentBoost.h"

#include "economy/ReinvestmentController.h"

namespace Brisko::Game::Logic::Boosts {

Engine::Decimal ReinvestmentBoost::GetBoostValue(Engine::Decimal originValue) const {
    return Reinvestment::ReinvestmentController::Instance().GetMultiplier() * originValue;
}

}  // namespace Brisko::Game::Logic::Boosts
