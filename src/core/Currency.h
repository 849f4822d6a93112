#pragma once

#include <string>

namespace Brisko::Game::Logic::Currencies {

enum class Currency { TapCoin = 0, Gem = 1, GemRuxo = 2 };

// The enumeration's name ("TapCoin"), or the number for a value outside it.
std::string CurrencyName(Currency currency);

}  // namespace Brisko::Game::Logic::Currencies
