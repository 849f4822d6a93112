#pragma once
// The TapX30 boost: adds thirty base amounts to a tap (31 times the base when it is the only boost).

#include "economy/Boost.h"
#include "touch/ITapBoost.h"

namespace Brisko::Game::Logic::Boosts {

class TapX30 : public Boost, public ITapBoost {
public:
    using Boost::Boost;
    Engine::Decimal GetBoostValue(Engine::Decimal originValue) const override { return originValue * 30; }
};

}  // namespace Brisko::Game::Logic::Boosts
