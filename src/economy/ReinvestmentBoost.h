#pragma once
// The permanent reinvestment bonus: multiplier x base, the multiplier read from ReinvestmentController at
// every call so the one boost follows every later reinvestment.

#include "economy/Boost.h"
#include "economy/IOfflineEarningBoost.h"
#include "economy/IPassiveEarningBoost.h"
#include "touch/ITapBoost.h"

namespace Brisko::Game::Logic::Boosts {

class ReinvestmentBoost : public Boost,
                          public ITapBoost,
                          public IOfflineEarningBoost,
                          public IPassiveEarningBoost {
public:
    using Boost::Boost;
    Engine::Decimal GetBoostValue(Engine::Decimal originValue) const override;
};

}  // namespace Brisko::Game::Logic::Boosts
