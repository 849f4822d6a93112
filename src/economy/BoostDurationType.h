#pragma once
// How long a granted boost lasts: for good or until a stored end time.

#include <string>

namespace Brisko::Game::Logic::Boosts {

// Forever: never expires. TimeLimit: expires at a stored end time.
enum class BoostDurationType { Forever = 0, TimeLimit = 1 };

std::string BoostDurationTypeName(BoostDurationType type);

}  // namespace Brisko::Game::Logic::Boosts
