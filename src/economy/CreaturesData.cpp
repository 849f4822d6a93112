/*
 * Keeps the record's dirty flag in step with changes: the list getters mark it on each call, the
 * selection setters only when the value differs.
 */
#include "economy/CreaturesData.h"

namespace Brisko::Game::Logic::Creatures {

CreaturesData::CreaturesData() : _charactersBought{Creatures::Character::DefaultRaccoon} {}

// A later write through a kept reference does not mark the record, so call this again for it.
std::vector<Creatures::Character>& CreaturesData::CharactersBought() {
    MarkDirty();
    return _charactersBought;
}

void CreaturesData::SetCharacterSelected(Creatures::Character value) {
    if (value != _characterSelected) {
        _characterSelected = value;
        MarkDirty();
    }
}

std::vector<Creatures::Pet>& CreaturesData::PetsBought() {
    MarkDirty();
    return _petsBought;
}

void CreaturesData::SetPetSelected(Creatures::Pet value) {
    if (value != _petSelected) {
        _petSelected = value;
        MarkDirty();
    }
}

}  // namespace Brisko::Game::Logic::Creatures
