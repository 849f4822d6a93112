#pragma once
// A boost's bonus for a base amount (the bonus, not the boosted total); the welcome-back bonus asks it.

#include "engine/base/Decimal.h"

namespace Brisko::Game::Logic::Boosts {

class IOfflineEarningBoost {
public:
    virtual ~IOfflineEarningBoost() = default;
    virtual Engine::Decimal GetBoostValue(Engine::Decimal originValue) const = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
