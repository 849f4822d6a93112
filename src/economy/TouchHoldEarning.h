#pragma once
// While active, the work area earns by holding instead of tapping.

#include "economy/Boost.h"

namespace Brisko::Game::Logic::Boosts {

class TouchHoldEarning : public Boost {
public:
    using Boost::Boost;
    void Activate() override;
    void Deactivate() override;
};

}  // namespace Brisko::Game::Logic::Boosts
