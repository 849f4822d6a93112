#pragma once

#include "core/ScriptableKeyConfigSerializable.h"
#include "online/ShopItemData.h"

namespace Brisko::Game::Logic::Shop {

// The shop's items in configured order; keys are unique after loading.
class ShopConfig : public Storage::ScriptableKeyConfigSerializable<ShopItemData> {
public:
    using ScriptableKeyConfigSerializable::ScriptableKeyConfigSerializable;
};

}  // namespace Brisko::Game::Logic::Shop
