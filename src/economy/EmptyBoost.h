#pragma once
// Stands in for a boost that could not be built; it adds nothing to any earning.

#include "economy/Boost.h"

namespace Brisko::Game::Logic::Boosts {

class EmptyBoost : public Boost {
public:
    using Boost::Boost;
};

}  // namespace Brisko::Game::Logic::Boosts
