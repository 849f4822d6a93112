#pragma once
// One item of the shop. Its Description is rewritten by the availability check for gem and tap-coin packages.

#include "core/KeyConfigData.h"
#include "core/Price.h"
#include "economy/BoostItemConfig.h"
#include "economy/GemItemConfig.h"
#include "economy/TapCoinsItemConfig.h"
#include "engine/base/EnumNames.h"
#include "engine/json/FieldTable.h"

#include <memory>
#include <string>
#include <utility>

namespace Brisko::Game::Logic::Shop {

enum class ShopItemViewType { DefaultItem = 0, GemPack = 1, CashPack = 2 };

constexpr auto EnumNamesOf(ShopItemViewType) {
    return Engine::MakeEnumNames<ShopItemViewType>("ShopItemViewType",
                                                   {{ShopItemViewType::DefaultItem, "DefaultItem"},
                                                    {ShopItemViewType::GemPack, "GemPack"},
                                                    {ShopItemViewType::CashPack, "CashPack"}});
}

class ShopItemData : public Storage::KeyConfigData {
public:
    ShopItemData() = default;

    // Which item template shows it.
    Shop::ShopItemViewType ItemViewType() const { return _itemViewType; }
    // The title "Pet" makes the item a RUXO item.
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    void SetDescription(std::string description) { _description = std::move(description); }
    // A sprite name.
    const std::string& Icon() const { return _icon; }
    // Whole tokens, including the fee.
    const Currencies::Price& Price() const { return _price; }
    // Each of these is nullptr when the item has none.
    const Boosts::BoostItemConfig* Boost() const { return _boost.get(); }
    const Boosts::GemItemConfig* Gem() const { return _gem.get(); }
    const Boosts::TapCoinsItemConfig* TapCoins() const { return _tapCoins.get(); }

    // Shop items are paid in whole tokens.
    static constexpr auto JsonFields() {
        using S = ShopItemData;
        return Engine::JsonTable(
                   Engine::JsonBase<S, Storage::KeyConfigData>(),
                   Engine::JsonField("itemViewType", &S::_itemViewType),
                   Engine::JsonField("title", &S::_title).Required(),
                   Engine::JsonField("description", &S::_description), Engine::JsonField("icon", &S::_icon),
                   Engine::JsonField<Currencies::PriceKind>("price", &S::_price).Required(),
                   Engine::JsonField("boost", &S::_boost),
                   Engine::JsonField("gem", &S::_gem).Expect(R"(an object {"gems": n})"),
                   Engine::JsonField("tapCoins", &S::_tapCoins).Expect(R"(an object {"tapCoins": n})"))
            .Check(&S::CheckJson);
    }

private:
    static void CheckJson(ShopItemData& item, const Engine::JsonScope& at);
    Shop::ShopItemViewType _itemViewType = Shop::ShopItemViewType::DefaultItem;
    std::string _title;
    std::string _description;
    std::string _icon;
    Currencies::Price _price;
    std::shared_ptr<const Boosts::BoostItemConfig> _boost;
    std::shared_ptr<const Boosts::GemItemConfig> _gem;
    std::shared_ptr<const Boosts::TapCoinsItemConfig> _tapCoins;
};

}  // namespace Brisko::Game::Logic::Shop
