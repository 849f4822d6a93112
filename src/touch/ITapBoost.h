#pragma once
// What tap earning needs of the boosts: each tap boost's bonus, and the ones active now. Tap earning owns
// these interfaces; the economy's boosts and BoostsController implement them.

#include "engine/base/Decimal.h"

#include <vector>

namespace Brisko::Game::Logic::Boosts {

// A boost's bonus for a base amount (the bonus, not the boosted total); tap earning asks it.
class ITapBoost {
public:
    virtual ~ITapBoost() = default;
    virtual Engine::Decimal GetBoostValue(Engine::Decimal originValue) const = 0;
};

// The tap boosts active now, in activation order (valid while they stay active).
class ITapBoostSource {
public:
    virtual ~ITapBoostSource() = default;
    virtual std::vector<const ITapBoost*> ActiveTapBoosts() const = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
