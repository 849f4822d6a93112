/*
 * Passes the shared creature values to the base, moving the strings, prefab and price, and keeps
 * only the pet value here.
 */
#include "economy/PetCreature.h"

#include <utility>

namespace Brisko::Game::Logic::Creatures {

PetCreature::PetCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel,
                         Currencies::Price price, std::string preview, Creatures::Pet pet)
    : RecordedCreature(std::move(prefab), std::move(name), opensOnLevel, std::move(price),
                       std::move(preview)),
      _pet(pet) {}

}  // namespace Brisko::Game::Logic::Creatures
