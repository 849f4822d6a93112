#include "online/ShopItemData.h"

#include <fmt/format.h>

namespace Brisko::Game::Logic::Shop {

// Tokens are paid whole. A price that was not taken has no amount and is reported already.
void ShopItemData::CheckJson(ShopItemData& item, const Engine::JsonScope& at) {
    const Currencies::Price& price = item._price;
    if (price.AmountText().empty()) {
        return;
    }
    const Engine::JsonScope priceAt = at.Member("price");
    if (Engine::Decimal::Truncate(price.Amount()) != price.Amount()) {
        priceAt.Error("amount", fmt::format("\"{0}\" is not a whole number of tokens", price.AmountText()));
    }
    if (price.Currency() == Currencies::Currency::TapCoin) {
        priceAt.Error("currency", "shop items are paid in tokens (Gem or GemRuxo)");
    }
}

}  // namespace Brisko::Game::Logic::Shop
