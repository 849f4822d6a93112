#pragma once
// A fixed tap-coin package sold in the shop.

#include "core/ConfigAccess.h"

#include <cstdint>

namespace Brisko::Game::Logic::Boosts {

class TapCoinsItemConfig {
public:
    TapCoinsItemConfig() = default;
    explicit TapCoinsItemConfig(int32_t tapCoins) : _tapCoins(tapCoins) {}

    int32_t TapCoins() const { return _tapCoins; }

private:
    friend class Brisko::Content::ConfigReader;
    int32_t _tapCoins = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
