#pragma once
// The kinds of boost and their names; the values are what the saved boosts store.

#include <string>

namespace Brisko::Game::Logic::Boosts {

enum class BoostType {
    TapX2 = 0,
    TouchHold = 1,
    Pet = 2,
    Reinvestment = 3,
    TapX30 = 4,
    InvestmentsX600 = 5,
    InvestmentsX30 = 6,
};

// The enumeration's name ("TapX2"), or the number for a value outside it.
std::string BoostTypeName(BoostType type);

}  // namespace Brisko::Game::Logic::Boosts
