#pragma once
// One level of an investment: its price and the income while the item is at this level.

#include "core/Price.h"
#include "engine/json/FieldTable.h"

namespace Brisko::Game::Logic::PassiveEarning {

struct InvestmentItemLevelData {
    Currencies::Price price;
    float tapCoinsPerSecond = 0;

    static constexpr auto JsonFields() {
        using L = InvestmentItemLevelData;
        return Engine::JsonTable(Engine::JsonField<Currencies::PriceKind>("price", &L::price).Required(),
                                 Engine::JsonField("tapCoinsPerSecond", &L::tapCoinsPerSecond).AtLeast(0));
    }
};

}  // namespace Brisko::Game::Logic::PassiveEarning
