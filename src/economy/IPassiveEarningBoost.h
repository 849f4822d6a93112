#pragma once
// A boost's bonus for a base amount (the bonus, not the boosted total); passive earning asks it.

#include "engine/base/Decimal.h"

namespace Brisko::Game::Logic::Boosts {

class IPassiveEarningBoost {
public:
    virtual ~IPassiveEarningBoost() = default;
    virtual Engine::Decimal GetBoostValue(Engine::Decimal originValue) const = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
