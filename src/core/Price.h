#pragma once
// A price authored in configuration: a currency and an amount kept as invariant text, parsed on every read.

#include "core/Currency.h"
#include "engine/base/Decimal.h"

#include <string>
#include <utility>

namespace Brisko::Game::Logic::Currencies {

class Price {
public:
    Price() = default;
    Price(Currencies::Currency currency, std::string amount, std::string currIcon = {})
        : _currency(currency), _amount(std::move(amount)), _curr_Icon(std::move(currIcon)) {}

    Currencies::Currency Currency() const { return _currency; }
    // Lenient invariant parse of the amount text; text that does not parse logs
    // "Unable to parse price amount: <text>" and gives 0.
    Engine::Decimal Amount() const;
    const std::string& AmountText() const { return _amount; }
    // The currency's icon (a sprite name).
    const std::string& CurrIcon() const { return _curr_Icon; }

private:
    Currencies::Currency _currency = Currencies::Currency::TapCoin;
    std::string _amount;
    std::string _curr_Icon;
};

}  // namespace Brisko::Game::Logic::Currencies
