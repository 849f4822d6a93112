/*
 * Carries the authored description of one room item, filled either by the constructor or from JSON
 * through the field table. There are no setters, so readers such as LevelItem::SetData copy what
 * they need through the getters.
 */
#pragma once
// One furnishing (or the room itself) of a level.

#include "core/Price.h"
#include "economy/LevelItemType.h"
#include "engine/json/FieldTable.h"
#include "engine/scene/Prefab.h"

#include <string>
#include <utility>

namespace Brisko::Game::Logic::Levels {

class LevelItemData {
public:
    LevelItemData() = default;
    // Takes its arguments by value and moves them into place, so a caller passing temporaries
    // avoids copies.
    LevelItemData(LevelItemType type, Engine::Prefab prefab, std::string name, Currencies::Price price,
                  std::string preview = {})
        : _type(type),
          _prefab(std::move(prefab)),
          _name(std::move(name)),
          _price(std::move(price)),
          _preview(std::move(preview)) {}

    LevelItemType Type() const { return _type; }
    // The template the item's scene object is built from.
    const Engine::Prefab& Prefab() const { return _prefab; }
    const std::string& Name() const { return _name; }
    const Currencies::Price& Price() const { return _price; }
    // Picture for the popup (a sprite name).
    const std::string& Preview() const { return _preview; }

    static constexpr auto JsonFields() {
        using L = LevelItemData;
        // An entry must give its type, prefab, name and price; only the preview may be left out,
        // and it then stays empty.
        return Engine::JsonTable(Engine::JsonField("type", &L::_type).Required(),
                                 Engine::JsonField("prefab", &L::_prefab).Required(),
                                 Engine::JsonField("name", &L::_name).Required(),
                                 Engine::JsonField<Currencies::PriceKind>("price", &L::_price).Required(),
                                 Engine::JsonField("preview", &L::_preview));
    }

private:
    // Room is just the starting value of a default-built object. Because the type is required in
    // JSON, an entry that omits it is not meant to pass as a room.
    LevelItemType _type = LevelItemType::Room;
    Engine::Prefab _prefab;
    std::string _name;
    Currencies::Price _price;
    std::string _preview;
};

}  // namespace Brisko::Game::Logic::Levels
