#pragma once
// The kinds of boost and their names; the values are what the saved boosts store.

#include "engine/base/EnumNames.h"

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

// The names the data files use.
constexpr auto EnumNamesOf(BoostType) {
    return Engine::MakeEnumNames<BoostType>("BoostType", {{BoostType::TapX2, "TapX2"},
                                                          {BoostType::TouchHold, "TouchHold"},
                                                          {BoostType::Pet, "Pet"},
                                                          {BoostType::Reinvestment, "Reinvestment"},
                                                          {BoostType::TapX30, "TapX30"},
                                                          {BoostType::InvestmentsX600, "InvestmentsX600"},
                                                          {BoostType::InvestmentsX30, "InvestmentsX30"}});
}

// The enumeration's name ("TapX2"), or the number for a value outside it.
inline std::string BoostTypeName(BoostType value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Boosts
