#pragma once
// A fixed gem package sold in the shop.

#include "core/ConfigAccess.h"

#include <cstdint>

namespace Brisko::Game::Logic::Boosts {

class GemItemConfig {
public:
    GemItemConfig() = default;
    explicit GemItemConfig(int32_t gems) : _gems(gems) {}

    int32_t Gems() const { return _gems; }

private:
    friend class Brisko::Content::ConfigReader;
    int32_t _gems = 0;
};

}  // namespace Brisko::Game::Logic::Boosts
