#pragma once
// The configured characters and pets, in configuration order.

#include "economy/CharacterCreature.h"
#include "economy/PetCreature.h"
#include "engine/json/FieldTable.h"

#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Creatures {

class CreaturesConfig {
public:
    CreaturesConfig() = default;
    CreaturesConfig(std::vector<CharacterCreature> characters, std::vector<PetCreature> pets)
        : _characters(std::move(characters)), _pets(std::move(pets)) {}

    const std::vector<CharacterCreature>& Characters() const { return _characters; }
    const std::vector<PetCreature>& Pets() const { return _pets; }

    // Characters and pets are told apart by a value of their kind, each value listed once; an entry with a
    // problem is left out.
    static constexpr auto JsonFields() {
        using C = CreaturesConfig;
        return Engine::JsonTable(Engine::JsonField("characters", &C::_characters)
                                     .Required()
                                     .Problem("expected a list")
                                     .BadEntries(Engine::JsonBadEntries::LeaveOut)
                                     .EachEntry(&C::ListedOnce<CharacterCreature>),
                                 Engine::JsonField("pets", &C::_pets)
                                     .Required()
                                     .Problem("expected a list")
                                     .BadEntries(Engine::JsonBadEntries::LeaveOut)
                                     .EachEntry(&C::ListedOnce<PetCreature>));
    }

private:
    template <class T>
    static bool ListedOnce(const std::vector<T>& before, const T& creature, const Engine::JsonScope& at);
    std::vector<CharacterCreature> _characters;
    std::vector<PetCreature> _pets;
};

}  // namespace Brisko::Game::Logic::Creatures
