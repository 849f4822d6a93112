#pragma once
// Anything the player can buy (room items, creatures): the buy button reads its price.

#include "core/Price.h"

namespace Brisko::Game::Logic::Currencies {

class IBuyableItem {
public:
    virtual ~IBuyableItem() = default;
    virtual const Currencies::Price& Price() const = 0;
};

}  // namespace Brisko::Game::Logic::Currencies
