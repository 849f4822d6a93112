#include "ui/popups/ShopItemFactory.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "ui/popups/ShopItemView.h"

#include <string_view>

namespace Brisko::UI::Popups {

using Game::Logic::Shop::ShopItemViewType;

namespace {

// The value's name, or its number for a value without one.
std::string ViewTypeName(ShopItemViewType type) {
    switch (type) {
        case ShopItemViewType::DefaultItem:
            return "DefaultItem";
        case ShopItemViewType::GemPack:
            return "GemPack";
        case ShopItemViewType::CashPack:
            return "CashPack";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace

void ShopItemFactory::SetSpawnInfos(const ItemSpawnInfo& defaultItem, const ItemSpawnInfo& gemsPackItem,
                                    const ItemSpawnInfo& cashPackItem) {
    _defaultItem = {defaultItem.Parent, defaultItem.ShopItemPrefab};
    _gemsPackItem = {gemsPackItem.Parent, gemsPackItem.ShopItemPrefab};
    _cashPackItem = {cashPackItem.Parent, cashPackItem.ShopItemPrefab};
}

ShopItemView* ShopItemFactory::Create(ShopItemViewType itemViewType) {
    switch (itemViewType) {
        case ShopItemViewType::DefaultItem:
            return Spawn(_defaultItem);
        case ShopItemViewType::GemPack:
            return Spawn(_gemsPackItem);
        case ShopItemViewType::CashPack:
            return Spawn(_cashPackItem);
    }
    Engine::Log::ErrorFormat("Error to create ShopItemView. Shop item prefab was not found for type \"{0}\"",
                             ViewTypeName(itemViewType));
    return nullptr;
}

ShopItemView* ShopItemFactory::Spawn(const SpawnInfo& info) {
    Engine::GameObject* object = Engine::Prefabs::Instantiate(info.ShopItemPrefab, info.Parent.Get());
    ShopItemView* view = object != nullptr ? object->GetComponent<ShopItemView>() : nullptr;
    if (view == nullptr) {
        Engine::Log::ErrorFormat("ShopItemFactory: the item prefab \"{0}\" has no ShopItemView",
                                 info.ShopItemPrefab);
        if (object != nullptr) {
            Engine::GameObject::Destroy(object);
        }
    }
    return view;
}

}  // namespace Brisko::UI::Popups
