#pragma once
// The currencies a price can be paid in, and their names for messages.

#include "engine/base/EnumNames.h"

#include <string>

namespace Brisko::Game::Logic::Currencies {

enum class Currency { TapCoin = 0, Gem = 1, GemRuxo = 2 };

// The names the data files use.
constexpr auto EnumNamesOf(Currency) {
    return Engine::MakeEnumNames<Currency>(
        "Currency", {{Currency::TapCoin, "TapCoin"}, {Currency::Gem, "Gem"}, {Currency::GemRuxo, "GemRuxo"}});
}

// The enumeration's name ("TapCoin"), or the number for a value outside it.
inline std::string CurrencyName(Currency value) {
    return Engine::EnumName(value);
}

}  // namespace Brisko::Game::Logic::Currencies
