#pragma once
// The part CharacterCreature and PetCreature share: a creature told apart by one value of its kind's
// enumeration, whose ownership and selection are that value's place in the CreaturesData record.

#include "economy/Creature.h"

#include <string>

namespace Brisko::Game::Logic::Creatures {

// `Self` is the creature class; the record's list and selection for its kind are named where this is
// defined, for the two kinds there are.
template <class Self>
class RecordedCreature : public Creature {
public:
    // Whether the record's bought list for the kind contains it; true appends it when missing, false removes
    // it.
    bool Bought() const override;
    void SetBought(bool value) const override;
    // Whether it is the record's selected one of its kind; writing makes it the selected one.
    bool Selected() const override;
    void SetSelected(bool value) const override;
    std::string ToString() const override;

protected:
    using Creature::Creature;
};

}  // namespace Brisko::Game::Logic::Creatures
