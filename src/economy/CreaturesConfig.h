/*
 * Holds characters and pets in two separate lists, which are handed out as const references.
 */
#pragma once
// The configured characters and pets, in configuration order.

#include "core/ConfigAccess.h"
#include "economy/CharacterCreature.h"
#include "economy/PetCreature.h"

#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Creatures {

class CreaturesConfig {
public:
    CreaturesConfig() = default;
    CreaturesConfig(std::vector<CharacterCreature> characters, std::vector<PetCreature> pets)
        : _characters(std::move(characters)), _pets(std::move(pets)) {}

    // A CreatureController points at the creature it was given, so a list must not be changed or
    // destroyed while controllers use its elements.
    const std::vector<CharacterCreature>& Characters() const { return _characters; }
    const std::vector<PetCreature>& Pets() const { return _pets; }

private:
    friend class Brisko::Content::ConfigReader;
    std::vector<CharacterCreature> _characters;
    std::vector<PetCreature> _pets;
};

}  // namespace Brisko::Game::Logic::Creatures
