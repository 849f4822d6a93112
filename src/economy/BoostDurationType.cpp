/*
 * Gives the name of a duration type as text; a value outside the enum, such as 7, comes out as its
 * number.
 */
#include "economy/BoostDurationType.h"

namespace Brisko::Game::Logic::Boosts {

std::string BoostDurationTypeName(BoostDurationType value) {
    switch (value) {
        case BoostDurationType::Forever:
            return "Forever";
        case BoostDurationType::TimeLimit:
            return "TimeLimit";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Boosts
