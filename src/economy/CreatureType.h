#pragma once

#include <string>

namespace Brisko::Game::Logic::Creatures {

enum class CreatureType { Character = 1, Pet = 2 };

std::string CreatureTypeName(CreatureType type);

}  // namespace Brisko::Game::Logic::Creatures
