#pragma once
// The InvestmentsX30 boost: adds thirty times the base to each passive payment.

#include "economy/Boost.h"
#include "economy/IPassiveEarningBoost.h"

namespace Brisko::Game::Logic::Boosts {

class PassiveEarningX30 : public Boost, public IPassiveEarningBoost {
public:
    using Boost::Boost;
    Engine::Decimal GetBoostValue(Engine::Decimal originValue) const override { return originValue * 30; }
};

}  // namespace Brisko::Game::Logic::Boosts
