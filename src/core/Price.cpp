#include "core/Price.h"

#include "engine/base/Log.h"

namespace Brisko::Game::Logic::Currencies {

Engine::Decimal Price::Amount() const {
    if (auto amount = Engine::Decimal::TryParse(_amount)) {
        return *amount;
    }
    Engine::Log::Error("Unable to parse price amount: " + _amount);
    return Engine::Decimal();
}

}  // namespace Brisko::Game::Logic::Currencies
