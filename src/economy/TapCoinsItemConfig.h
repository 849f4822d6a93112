/*
 * Holds one whole-number amount, set by the constructor or through the JSON table, which binds its
 * key straight to the private field.
 */
#pragma once
// A fixed tap-coin package sold in the shop.

#include "engine/json/FieldTable.h"

#include <cstdint>

namespace Brisko::Game::Logic::Boosts {

class TapCoinsItemConfig {
public:
    TapCoinsItemConfig() = default;
    explicit TapCoinsItemConfig(int32_t tapCoins) : _tapCoins(tapCoins) {}

    int32_t TapCoins() const { return _tapCoins; }

    static constexpr auto JsonFields() {
        // Zero is accepted; the lower bound belongs to this table, not to the constructor.
        return Engine::JsonTable(Engine::JsonField("tapCoins", &TapCoinsItemConfig::_tapCoins).AtLeast(0));
    }

private:
    int32_t _tapCoins = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
