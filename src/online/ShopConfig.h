#pragma once
// The shop's items in configured order; keys are unique after loading.

#include "core/ScriptableKeyConfigSerializable.h"
#include "online/ShopItemData.h"

namespace Brisko::Game::Logic::Shop {

class ShopConfig : public Storage::ScriptableKeyConfigSerializable<ShopItemData> {
public:
    using ScriptableKeyConfigSerializable::ScriptableKeyConfigSerializable;
};

}  // namespace Brisko::Game::Logic::Shop
