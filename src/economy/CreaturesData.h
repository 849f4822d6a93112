#pragma once
// Owned and selected characters and pets.

#include "core/Data.h"
#include "economy/Character.h"
#include "economy/Pet.h"

#include <vector>

namespace Brisko::Game::Logic::Creatures {

class CreaturesData : public Storage::Record<CreaturesData> {
public:
    static constexpr const char* StoreKey = "CreaturesData";

    // A fresh record owns and shows the default raccoon and no pet.
    CreaturesData();

    // Reading either list marks the record dirty (callers may change it in place).
    std::vector<Creatures::Character>& CharactersBought();
    Creatures::Character CharacterSelected() const { return _characterSelected; }
    void SetCharacterSelected(Creatures::Character value);
    std::vector<Creatures::Pet>& PetsBought();
    Creatures::Pet PetSelected() const { return _petSelected; }
    void SetPetSelected(Creatures::Pet value);

    // Read-only views that leave the dirty flag alone.
    const std::vector<Creatures::Character>& CharactersBoughtView() const { return _charactersBought; }
    const std::vector<Creatures::Pet>& PetsBoughtView() const { return _petsBought; }

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("_charactersBought", &CreaturesData::_charactersBought),
                                 Engine::JsonField("_characterSelected", &CreaturesData::_characterSelected),
                                 Engine::JsonField("_petsBought", &CreaturesData::_petsBought),
                                 Engine::JsonField("_petSelected", &CreaturesData::_petSelected));
    }

private:
    std::vector<Creatures::Character> _charactersBought;
    Creatures::Character _characterSelected = Creatures::Character::DefaultRaccoon;
    std::vector<Creatures::Pet> _petsBought;
    Creatures::Pet _petSelected = Creatures::Pet::None;
};

}  // namespace Brisko::Game::Logic::Creatures
