#pragma once
// How long a granted boost lasts: for good or until a stored end time.

#include "engine/base/EnumNames.h"

#include <string>

namespace Brisko::Game::Logic::Boosts {

// Forever: never expires. TimeLimit: expires at a stored end time.
enum class BoostDurationType { Forever = 0, TimeLimit = 1 };

// The names the data files use.
constexpr auto EnumNamesOf(BoostDurationType) {
    return Engine::MakeEnumNames<BoostDurationType>(
        "BoostDurationType",
        {{BoostDurationType::Forever, "Forever"}, {BoostDurationType::TimeLimit, "TimeLimit"}});
}

// The enumeration's name ("Forever"), or the number for a value outside it.
inline std::string BoostDurationTypeName(BoostDurationType value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Boosts
