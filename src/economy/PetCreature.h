/*
 * Adds a pet value to the shared creature entry. RecordedCreature takes this class as its template
 * argument and reads Pet() to find the entry in the bought list and the selection, so two entries
 * with the same value share both.
 */
#pragma once
// A configured pet: its creature entry and which robot it is.

#include "economy/Pet.h"
#include "economy/RecordedCreature.h"

namespace Brisko::Game::Logic::Creatures {

class PetCreature : public RecordedCreature<PetCreature> {
public:
    PetCreature() = default;
    PetCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
                std::string preview, Creatures::Pet pet);

    // Inside the class this name hides the enumeration, so the type is written Creatures::Pet.
    Creatures::Pet Pet() const { return _pet; }

    Creatures::CreatureType CreatureType() const override { return Creatures::CreatureType::Pet; }

private:
    friend class Brisko::Content::ConfigReader;
    // None until the constructor or ConfigReader sets it.
    Creatures::Pet _pet = Creatures::Pet::None;
};

}  // namespace Brisko::Game::Logic::Creatures
