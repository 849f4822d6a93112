#pragma once
// The saved state of one investment.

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
};

}  // namespace Brisko::Game::Logic::PassiveEarning
