#pragma once

#include "engine/base/Decimal.h"

namespace Brisko::Game::Logic::Boosts {

// A boost's bonus for a base amount (the bonus, not the boosted total); tap earning asks it.
class ITapBoost {
public:
    virtual ~ITapBoost() = default;
    virtual Engine::Decimal GetBoostValue(Engine::Decimal originValue) const = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
