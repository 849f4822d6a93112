#pragma once
// One furnishing (or the room itself) of a level.

#include "core/ConfigAccess.h"
#include "core/Price.h"
#include "economy/LevelItemType.h"
#include "engine/scene/Prefab.h"

#include <string>
#include <utility>

namespace Brisko::Game::Logic::Levels {

class LevelItemData {
public:
    LevelItemData() = default;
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

private:
    friend class Brisko::Content::ConfigReader;
    LevelItemType _type = LevelItemType::Room;
    Engine::Prefab _prefab;
    std::string _name;
    Currencies::Price _price;
    std::string _preview;
};

}  // namespace Brisko::Game::Logic::Levels
