#pragma once
// A character or pet offered as a skin from a room level on, at a price.

#include "core/Price.h"
#include "economy/CreatureType.h"
#include "engine/json/FieldTable.h"
#include "engine/scene/Prefab.h"

#include <cstdint>
#include <string>

namespace Brisko::Game::Logic::Creatures {

class Creature {
public:
    virtual ~Creature() = default;

    const Engine::Prefab& Prefab() const { return _prefab; }
    const std::string& Name() const { return _name; }
    // The room level from which it is offered.
    int32_t OpensOnLevel() const { return _opensOnLevel; }
    const Currencies::Price& Price() const { return _price; }
    // Picture (a sprite name).
    const std::string& Preview() const { return _preview; }

    virtual Creatures::CreatureType CreatureType() const = 0;
    // Ownership and selection live in the CreaturesData record.
    virtual bool Bought() const = 0;
    virtual void SetBought(bool value) const = 0;
    virtual bool Selected() const = 0;
    virtual void SetSelected(bool value) const = 0;

    // "{0} lvl: {1}, Character: {2}" / "{0} lvl: {1}, Pet: {2}"; names the creature's scene object.
    virtual std::string ToString() const = 0;

protected:
    Creature() = default;
    Creature(Engine::Prefab prefab, std::string name, int32_t opensOnLevel, Currencies::Price price,
             std::string preview);

public:
    static constexpr auto JsonFields() {
        return Engine::JsonTable(
            Engine::JsonField("prefab", &Creature::_prefab).Required(),
            Engine::JsonField("name", &Creature::_name).Required(),
            Engine::JsonField("opensOnLevel", &Creature::_opensOnLevel).Range(0, 10000),
            Engine::JsonField<Currencies::PriceKind>("price", &Creature::_price).Required(),
            Engine::JsonField("preview", &Creature::_preview));
    }

private:
    Engine::Prefab _prefab;
    std::string _name;
    int32_t _opensOnLevel = 0;
    Currencies::Price _price;
    std::string _preview;
};

}  // namespace Brisko::Game::Logic::Creatures
