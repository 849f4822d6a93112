#include "economy/CreaturesData.h"

#include "core/JsonFields.h"

namespace Brisko::Game::Logic::Creatures {

CreaturesData::CreaturesData() : _charactersBought{Creatures::Character::DefaultRaccoon} {}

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

void CreaturesData::WriteJson(Storage::Json& json) const {
    json["_charactersBought"] = Storage::JsonFields::EnumList(_charactersBought);
    json["_characterSelected"] = static_cast<int32_t>(_characterSelected);
    json["_petsBought"] = Storage::JsonFields::EnumList(_petsBought);
    json["_petSelected"] = static_cast<int32_t>(_petSelected);
}

void CreaturesData::ReadJson(const Storage::Json& json) {
    Storage::JsonFields::ReadEnumList(json, "_charactersBought", _charactersBought);
    Storage::JsonFields::ReadEnum(json, "_characterSelected", _characterSelected);
    Storage::JsonFields::ReadEnumList(json, "_petsBought", _petsBought);
    Storage::JsonFields::ReadEnum(json, "_petSelected", _petSelected);
}

}  // namespace Brisko::Game::Logic::Creatures
