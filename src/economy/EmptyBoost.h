#pragma once

#include "economy/Boost.h"

namespace Brisko::Game::Logic::Boosts {

// Stands in for a boost that could not be built; it adds nothing to any earning.
class EmptyBoost : public Boost {
public:
    using Boost::Boost;
};

}  // namespace Brisko::Game::Logic::Boosts
