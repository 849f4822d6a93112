#pragma once
// The currencies a price can be paid in, and their names for messages.

#include <string>

namespace Brisko::Game::Logic::Currencies {

enum class Currency { TapCoin = 0, Gem = 1, GemRuxo = 2 };

// The enumeration's name ("TapCoin"), or the number for a value outside it.
std::string CurrencyName(Currency currency);

}  // namespace Brisko::Game::Logic::Currencies
