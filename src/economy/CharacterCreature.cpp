/*
 * Passes the shared creature values on to the base and keeps only the raccoon kind itself.
 */
#include "economy/CharacterCreature.h"

#include <utility>

namespace Brisko::Game::Logic::Creatures {

// The strings, prefab and price are taken by value and moved on, so callers can hand over
// temporaries.
CharacterCreature::CharacterCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel,
                                     Currencies::Price price, std::string preview,
                                     Creatures::Character character)
    : RecordedCreature(std::move(prefab), std::move(name), opensOnLevel, std::move(price),
                       std::move(preview)),
      _character(character) {}

}  // namespace Brisko::Game::Logic::Creatures
