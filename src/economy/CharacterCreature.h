/*
 * Adds the raccoon kind to the common creature data and fixes the creature type to Character.
 */
#pragma once
// A configured player character: its creature entry and which raccoon it is.

#include "economy/Character.h"
#include "economy/RecordedCreature.h"

namespace Brisko::Game::Logic::Creatures {

class CharacterCreature : public RecordedCreature<CharacterCreature> {
public:
    CharacterCreature() = default;
    CharacterCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
                      std::string preview, Creatures::Character character);

    // Inside the class this name hides the enumeration, hence the qualified Creatures::Character.
    Creatures::Character Character() const { return _character; }

    // CreatureController compares this type, so selecting a character leaves the shown pet alone.
    Creatures::CreatureType CreatureType() const override { return Creatures::CreatureType::Character; }

private:
    friend class Brisko::Content::ConfigReader;
    Creatures::Character _character = Creatures::Character::DefaultRaccoon;
};

}  // namespace Brisko::Game::Logic::Creatures
