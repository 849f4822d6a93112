#pragma once
// A configuration asset holding a list of keyed items. Items are shared so that their identity is stable:
// controllers and views key their maps by the item (e.g. ShopItemData -> state).

#include "core/KeyConfigData.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Brisko::Game::Logic::Storage {

template <class T>
class ScriptableKeyConfig {
    static_assert(std::is_base_of_v<KeyConfigData, T>,
                  "ScriptableKeyConfig items must derive from KeyConfigData");

public:
    using Item = std::shared_ptr<T>;

    ScriptableKeyConfig() = default;
    explicit ScriptableKeyConfig(std::vector<Item> items) : _itemsData(std::move(items)) {}
    virtual ~ScriptableKeyConfig() = default;

    const std::vector<Item>& ItemsData() const { return _itemsData; }

protected:
    void SetItemsData(std::vector<Item> items) { _itemsData = std::move(items); }

private:
    std::vector<Item> _itemsData;
};

}  // namespace Brisko::Game::Logic::Storage
