#include "economy/PetCreature.h"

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

PetCreature::PetCreature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
                         std::string preview, Creatures::Pet pet)
    : Creature(std::move(prefab), std::move(name), opensOnLevel, std::move(price), std::move(preview)), _pet(pet) {}

bool PetCreature::Bought() const { return Contains(Record()->PetsBoughtView(), _pet); }

void PetCreature::SetBought(bool value) const { SetContained(Record()->PetsBought(), _pet, value); }

bool PetCreature::Selected() const { return Record()->PetSelected() == _pet; }

void PetCreature::SetSelected(bool /*value*/) const { Record()->SetPetSelected(_pet); }

std::string PetCreature::ToString() const {
    return fmt::format("{0} lvl: {1}, Pet: {2}", CreatureTypeName(CreatureType()), OpensOnLevel(), PetName(_pet));
}

}  // namespace Brisko::Game::Logic::Creatures
