#pragma once
// Makes the shop popup's item views: one template and container for each of the three kinds of item.

#include "core/SingletonPersistent.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "online/ShopItemData.h"

#include <string>

namespace Brisko::UI::Popups {

class ShopItemView;

class ShopItemFactory : public Utils::SceneSingleton<ShopItemFactory> {
public:
    struct ItemSpawnInfo {
        // The container that receives the clones.
        Engine::RectTransform* Parent = nullptr;
        // A prefab with a ShopItemView at its root.
        std::string ShopItemPrefab;
    };

    // Authoring, before the component is created.
    void SetSpawnInfos(const ItemSpawnInfo& defaultItem, const ItemSpawnInfo& gemsPackItem,
                       const ItemSpawnInfo& cashPackItem);

    // A new view under the kind's container, or nullptr (logged) for an unknown kind or a broken template.
    ShopItemView* Create(Game::Logic::Shop::ShopItemViewType itemViewType);

private:
    struct SpawnInfo {
        Engine::Ref<Engine::RectTransform> Parent;
        std::string ShopItemPrefab;
    };
    static ShopItemView* Spawn(const SpawnInfo& info);

    SpawnInfo _defaultItem;
    SpawnInfo _gemsPackItem;
    SpawnInfo _cashPackItem;
};

}  // namespace Brisko::UI::Popups
