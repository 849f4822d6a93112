#pragma once
// The next best buy: of the investments' next levels, the one that pays its price back soonest at the
// current earning (payback time = price / added earning per second), compared exactly in Decimal.

#include "engine/base/Decimal.h"

#include <vector>

namespace Brisko::Game::Logic::PassiveEarning {

class InvestmentItem;

struct PaybackOffer {
    Engine::Decimal price;
    Engine::Decimal addedPerSecond;
};

// The index of the offer with the shortest payback, or -1 when none adds any earning. Ties go to the
// earlier offer; a free offer that adds earning pays back at once.
int FastestPayback(const std::vector<PaybackOffer>& offers);

// The investment whose next level, bought with tap coins, pays back soonest; nullptr when there is none.
const InvestmentItem* BestValueInvestment();

}  // namespace Brisko::Game::Logic::PassiveEarning
