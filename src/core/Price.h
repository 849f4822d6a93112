#pragma once
// A price authored in configuration: a currency and an amount kept as invariant text, parsed on every read.

#include "core/Currency.h"
#include "engine/base/Decimal.h"
#include "engine/json/FieldTable.h"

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

    // {"currency": "Gem", "amount": "12.5", "curr_Icon": "gem"}. The amount is a text (a whole number may be
    // a JSON number) so that no binary float is involved, and never negative.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("currency", &Price::_currency),
                                 Engine::JsonField<AmountKind>("amount", &Price::_amount)
                                     .Required()
                                     .Rule(&NotNegative, "{value} must not be negative"),
                                 Engine::JsonField("curr_Icon", &Price::_curr_Icon));
    }

private:
    struct AmountKind {
        static constexpr bool Compound = false;
        static std::string Expected(const Engine::Json& value);
        static bool Read(const Engine::Json& value, std::string& out, const Engine::JsonScope& at);
    };
    static bool NotNegative(const std::string& amount);

    Currencies::Currency _currency = Currencies::Currency::TapCoin;
    std::string _amount;
    std::string _curr_Icon;
};

// How a configuration writes a price: one with a problem inside is not taken.
struct PriceKind {
    static constexpr bool Compound = true;
    static std::string Expected(const Engine::Json&) { return R"(an object {"currency", "amount"})"; }
    static bool Read(const Engine::Json& value, Price& out, const Engine::JsonScope& at);
};

}  // namespace Brisko::Game::Logic::Currencies
