#pragma once
// The InvestmentsX600 boost: adds six hundred times the base to each passive payment.

#include "economy/Boost.h"
#include "economy/IPassiveEarningBoost.h"

namespace Brisko::Game::Logic::Boosts {

class PassiveEarningX600 : public Boost, public IPassiveEarningBoost {
public:
    using Boost::Boost;
    Engine::Decimal GetBoostValue(Engine::Decimal originValue) const override { return originValue * 600; }
};

}  // namespace Brisko::Game::Logic::Boosts
