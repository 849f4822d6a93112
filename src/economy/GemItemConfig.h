#pragma once
// A fixed gem package sold in the shop.

#include "engine/json/FieldTable.h"

#include <cstdint>

namespace Brisko::Game::Logic::Boosts {

class GemItemConfig {
public:
    GemItemConfig() = default;
    explicit GemItemConfig(int32_t gems) : _gems(gems) {}

    int32_t Gems() const { return _gems; }

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("gems", &GemItemConfig::_gems).AtLeast(0));
    }

private:
    int32_t _gems = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
