#pragma once
// The TapX2 boost: adds one more base amount to a tap.

#include "economy/Boost.h"
#include "touch/ITapBoost.h"

namespace Brisko::Game::Logic::Boosts {

class TapX2 : public Boost, public ITapBoost {
public:
    using Boost::Boost;
    Engine::Decimal GetBoostValue(Engine::Decimal originValue) const override { return originValue; }
};

}  // namespace Brisko::Game::Logic::Boosts
