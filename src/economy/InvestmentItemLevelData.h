#pragma once
// One level of an investment: its price and the income while the item is at this level.

#include "core/Price.h"

namespace Brisko::Game::Logic::PassiveEarning {

struct InvestmentItemLevelData {
    Currencies::Price price;
    float tapCoinsPerSecond = 0;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
