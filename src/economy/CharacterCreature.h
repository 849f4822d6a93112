#pragma once

#include "economy/Character.h"
#include "economy/Creature.h"

namespace Brisko::Game::Logic::Creatures {

class CharacterCreature : public Creature {
public:
    CharacterCreature() = default;
    CharacterCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
                      std::string preview, Creatures::Character character);

    Creatures::Character Character() const { return _character; }

    Creatures::CreatureType CreatureType() const override { return Creatures::CreatureType::Character; }
    // Whether CreaturesData's bought characters contain it; true appends it when missing, false removes it.
    bool Bought() const override;
    void SetBought(bool value) const override;
    // Whether it is CreaturesData's selected character; writing makes it the selected one.
    bool Selected() const override;
    void SetSelected(bool value) const override;
    std::string ToString() const override;

private:
    friend class Brisko::Content::ConfigReader;
    Creatures::Character _character = Creatures::Character::DefaultRaccoon;
};

}  // namespace Brisko::Game::Logic::Creatures
