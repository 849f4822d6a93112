#pragma once
// The saved state of one investment.

#include "engine/json/FieldTable.h"

#include <cstdint>
#include <string>

namespace Brisko::Game::Logic::PassiveEarning {

struct InvestmentItemData {
    static constexpr int32_t NoneLevel = 0;

    // The item's configuration key.
    std::string key;
    // The number of levels the item had when this entry was created; never refreshed.
    int32_t levelsCount = 0;
    // NoneLevel until the first purchase.
    int32_t currentLevel = NoneLevel;

    // An entry of the PassiveEarningData record.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("key", &InvestmentItemData::key),
                                 Engine::JsonField("levelsCount", &InvestmentItemData::levelsCount),
                                 Engine::JsonField("currentLevel", &InvestmentItemData::currentLevel));
    }
};

}  // namespace Brisko::Game::Logic::PassiveEarning
