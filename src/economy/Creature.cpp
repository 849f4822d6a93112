/*
 * Stores the data common to characters and pets.
 */
#include "economy/Creature.h"

#include <utility>

namespace Brisko::Game::Logic::Creatures {

// Protected, so it is reached only through derived classes; the level range in JsonFields is not
// applied here.
Creature::Creature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
                   std::string preview)
    : _prefab(std::move(prefab)),
      _name(std::move(name)),
      _opensOnLevel(opensOnLevel),
      _price(std::move(price)),
      _preview(std::move(preview)) {}

}  // namespace Brisko::Game::Logic::Creatures
