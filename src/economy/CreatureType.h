#pragma once
// Whether a creature is a character or a pet, and the names of the two.

#include <string>

namespace Brisko::Game::Logic::Creatures {

enum class CreatureType { Character = 1, Pet = 2 };

std::string CreatureTypeName(CreatureType type);

}  // namespace Brisko::Game::Logic::Creatures
