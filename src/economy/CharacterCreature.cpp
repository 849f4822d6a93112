#include "economy/CharacterCreature.h"

#include "core/DataStorage.h"
#include "economy/CreaturesData.h"

#include <fmt/format.h>

#include <algorithm>

namespace Brisko::Game::Logic::Creatures {

namespace {

std::shared_ptr<CreaturesData> Record() { return Storage::DataStorage::Get<CreaturesData>(); }

template <class E>
bool Contains(const std::vector<E>& list, E value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class E>
void SetContained(std::vector<E>& list, E value, bool contained) {
    if (contained) {
        if (!Contains(list, value)) {
            list.push_back(value);
        }
    } else {
        list.erase(std::remove(list.begin(), list.end(), value), list.end());
    }
}

}  // namespace

CharacterCreature::CharacterCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel,
                                     Currencies::Price price, std::string preview, Creatures::Character character)
    : Creature(std::move(prefab), std::move(name), opensOnLevel, std::move(price), std::move(preview)),
      _character(character) {}

bool CharacterCreature::Bought() const { return Contains(Record()->CharactersBoughtView(), _character); }

void CharacterCreature::SetBought(bool value) const { SetContained(Record()->CharactersBought(), _character, value); }

bool CharacterCreature::Selected() const { return Record()->CharacterSelected() == _character; }

void CharacterCreature::SetSelected(bool /*value*/) const { Record()->SetCharacterSelected(_character); }

std::string CharacterCreature::ToString() const {
    return fmt::format("{0} lvl: {1}, Character: {2}", CreatureTypeName(CreatureType()), OpensOnLevel(),
                       CharacterName(_character));
}

}  // namespace Brisko::Game::Logic::Creatures
