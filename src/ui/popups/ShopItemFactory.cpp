/*
 * Clones one of three item templates under that kind's container and returns the view on the
 * clone. SetSpawnInfos must come before Create, because it supplies the prefab names and parents
 * that Spawn uses.
 */
#include "ui/popups/ShopItemFactory.h"

#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "ui/popups/ShopItemView.h"

namespace Brisko::UI::Popups {

using Game::Logic::Shop::ShopItemViewType;

void ShopItemFactory::SetSpawnInfos(const ItemSpawnInfo& defaultItem, const ItemSpawnInfo& gemsPackItem,
                                    const ItemSpawnInfo& cashPackItem) {
    // The raw container pointers are stored as Refs, which Spawn resolves at each call rather than
    // relying on the address given here.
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
    // Reached only by a value outside the three cases, since each case returns.
    Engine::Log::ErrorFormat("Error to create ShopItemView. Shop item prefab was not found for type \"{0}\"",
                             Engine::EnumName(itemViewType));
    return nullptr;
}

ShopItemView* ShopItemFactory::Spawn(const SpawnInfo& info) {
    Engine::GameObject* object = Engine::Prefabs::Instantiate(info.ShopItemPrefab, info.Parent.Get());
    ShopItemView* view = object != nullptr ? object->GetComponent<ShopItemView>() : nullptr;
    if (view == nullptr) {
        Engine::Log::ErrorFormat("ShopItemFactory: the item prefab \"{0}\" has no ShopItemView",
                                 info.ShopItemPrefab);
        // A clone without the view is destroyed, so a failed spawn leaves no stray object in the
        // container; the caller then gets nullptr.
        if (object != nullptr) {
            Engine::GameObject::Destroy(object);
        }
    }
    return view;
}

}  // namespace Brisko::UI::Popups
