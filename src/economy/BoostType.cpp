/*
 * Maps each known boost type to a fixed name and writes other values as their number.
 */
#include "economy/BoostType.h"

namespace Brisko::Game::Logic::Boosts {

std::string BoostTypeName(BoostType value) {
    switch (value) {
        case BoostType::TapX2:
            return "TapX2";
        case BoostType::TouchHold:
            return "TouchHold";
        case BoostType::Pet:
            return "Pet";
        case BoostType::Reinvestment:
            return "Reinvestment";
        case BoostType::TapX30:
            return "TapX30";
        case BoostType::InvestmentsX600:
            return "InvestmentsX600";
        case BoostType::InvestmentsX30:
            return "InvestmentsX30";
    }
    // Reached by values outside the enumeration, which BoostsData keeps when reading saved rows: a
    // stored 9 gives "9".
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Boosts
