/*
 * Checks that a character or pet kind appears only once in its list. One template serves both,
 * with small overloads supplying the kind and the JSON key to report under.
 */
#include "economy/CreaturesConfig.h"

namespace Brisko::Game::Logic::Creatures {

namespace {

Character KindOf(const CharacterCreature& creature) {
    return creature.Character();
}
Pet KindOf(const PetCreature& creature) {
    return creature.Pet();
}
constexpr std::string_view KindKey(const CharacterCreature&) {
    return "character";
}
constexpr std::string_view KindKey(const PetCreature&) {
    return "pet";
}

}  // namespace

// The list must hold only the entries ahead of this one, or it would match itself. For Blue, Red,
// Blue the third entry is reported and gives false.
template <class T>
bool CreaturesConfig::ListedOnce(const std::vector<T>& before, const T& creature,
                                 const Engine::JsonScope& at) {
    for (const T& other : before) {
        if (KindOf(other) == KindOf(creature)) {
            at.Error(KindKey(creature), Engine::EnumName(KindOf(creature)) + " is listed twice");
            return false;
        }
    }
    return true;
}

// The template body is visible only here, so both element types are instantiated explicitly.
template bool CreaturesConfig::ListedOnce(const std::vector<CharacterCreature>&, const CharacterCreature&,
                                          const Engine::JsonScope&);
template bool CreaturesConfig::ListedOnce(const std::vector<PetCreature>&, const PetCreature&,
                                          const Engine::JsonScope&);

}  // namespace Brisko::Game::Logic::Creatures
