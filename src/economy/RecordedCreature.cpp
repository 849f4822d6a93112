/*
 * Answers ownership and selection for characters and pets from the one CreaturesData record,
 * keeping no copy in the creature itself. A template method takes the creature's enumeration value
 * through ValueOf, and KindRecord picks the list, selection and naming function that belong to its
 * kind. The record is fetched on every call, so all entries with the same value agree at once. The
 * explicit instantiations at the end make these definitions available to other source files.
 */
#include "economy/RecordedCreature.h"

#include "core/DataStorage.h"
#include "economy/CharacterCreature.h"
#include "economy/CreaturesData.h"
#include "economy/PetCreature.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Brisko::Game::Logic::Creatures {

namespace {

// Declared without a body, so using a creature class that has no specialization below fails at
// compile time.
template <class Self>
struct KindRecord;

template <>
struct KindRecord<CharacterCreature> {
    static Character Value(const CharacterCreature& creature) { return creature.Character(); }
    static const std::vector<Character>& Bought(const CreaturesData& record) {
        return record.CharactersBoughtView();
    }
    // Separate from Bought so that plain queries go through the read-only view and only SetBought
    // asks for the changeable list.
    static std::vector<Character>& BoughtToChange(CreaturesData& record) { return record.CharactersBought(); }
    static Character Selected(const CreaturesData& record) { return record.CharacterSelected(); }
    static void Select(CreaturesData& record, Character value) { record.SetCharacterSelected(value); }
    static std::string Name(Character value) { return CharacterName(value); }
};

template <>
struct KindRecord<PetCreature> {
    static Pet Value(const PetCreature& creature) { return creature.Pet(); }
    static const std::vector<Pet>& Bought(const CreaturesData& record) { return record.PetsBoughtView(); }
    static std::vector<Pet>& BoughtToChange(CreaturesData& record) { return record.PetsBought(); }
    static Pet Selected(const CreaturesData& record) { return record.PetSelected(); }
    static void Select(CreaturesData& record, Pet value) { record.SetPetSelected(value); }
    static std::string Name(Pet value) { return PetName(value); }
};

std::shared_ptr<CreaturesData> Record() {
    return Storage::DataStorage::Get<CreaturesData>();
}

template <class Self>
auto ValueOf(const RecordedCreature<Self>& creature) {
    // The cast is valid because each creature class passes itself as Self, as PetCreature does in
    // deriving from RecordedCreature<PetCreature>.
    return KindRecord<Self>::Value(static_cast<const Self&>(creature));
}

}  // namespace

template <class Self>
bool RecordedCreature<Self>::Bought() const {
    const auto& bought = KindRecord<Self>::Bought(*Record());
    return std::find(bought.begin(), bought.end(), ValueOf(*this)) != bought.end();
}

template <class Self>
void RecordedCreature<Self>::SetBought(bool value) const {
    auto& bought = KindRecord<Self>::BoughtToChange(*Record());
    const auto kind = ValueOf(*this);
    // Keeps each value in the list at most once: buying an owned creature changes nothing, and a
    // new one goes to the end. PetBoost multiplies by the length of the pet list, so a duplicate
    // would raise its bonus.
    if (!value) {
        // std::remove only moves the kept values forward; erase then cuts off the rest. A value
        // that is not in the list leaves it unchanged.
        bought.erase(std::remove(bought.begin(), bought.end(), kind), bought.end());
    } else if (std::find(bought.begin(), bought.end(), kind) == bought.end()) {
        bought.push_back(kind);
    }
}

template <class Self>
bool RecordedCreature<Self>::Selected() const {
    return KindRecord<Self>::Selected(*Record()) == ValueOf(*this);
}

template <class Self>
void RecordedCreature<Self>::SetSelected(bool /*value*/) const {
    // The record holds one selected value per kind, so this replaces the former selection and
    // leaves the other kind's alone.
    KindRecord<Self>::Select(*Record(), ValueOf(*this));
}

// "Character lvl: 2, Character: BlueRaccoon": the kind's name stands twice.
template <class Self>
std::string RecordedCreature<Self>::ToString() const {
    return fmt::format("{0} lvl: {1}, {0}: {2}", CreatureTypeName(CreatureType()), OpensOnLevel(),
                       KindRecord<Self>::Name(ValueOf(*this)));
}

// The member definitions live in this source file, so without these two lines other files would
// fail to link. A further kind needs its own line here and a KindRecord specialization.
template class RecordedCreature<CharacterCreature>;
template class RecordedCreature<PetCreature>;

}  // namespace Brisko::Game::Logic::Creatures
