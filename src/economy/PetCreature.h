#pragma once

#include "economy/Creature.h"
#include "economy/Pet.h"

namespace Brisko::Game::Logic::Creatures {

class PetCreature : public Creature {
public:
    PetCreature() = default;
    PetCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
                std::string preview, Creatures::Pet pet);

    Creatures::Pet Pet() const { return _pet; }

    Creatures::CreatureType CreatureType() const override { return Creatures::CreatureType::Pet; }
    bool Bought() const override;
    void SetBought(bool value) const override;
    bool Selected() const override;
    void SetSelected(bool value) const override;
    std::string ToString() const override;

private:
    friend class Brisko::Content::ConfigReader;
    Creatures::Pet _pet = Creatures::Pet::None;
};

}  // namespace Brisko::Game::Logic::Creatures
