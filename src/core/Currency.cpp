/*
 * Maps a currency to its name; a value outside the enumeration, such as 7, leaves the switch and
 * comes back as "7".
 */
#include "core/Currency.h"

namespace Brisko::Game::Logic::Currencies {

std::string CurrencyName(Currency value) {
    switch (value) {
        case Currency::TapCoin:
            return "TapCoin";
        case Currency::Gem:
            return "Gem";
        case Currency::GemRuxo:
            return "GemRuxo";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Currencies
