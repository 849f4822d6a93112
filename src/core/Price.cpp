/*
 * Turns configured prices into Price values and their amount text into decimals. PriceKind::Read
 * lets the reader fill a temporary Price, whose amount goes through AmountKind.
 */
#include "core/Price.h"

#include "engine/base/Log.h"
#include "engine/json/JsonReader.h"

namespace Brisko::Game::Logic::Currencies {

Engine::Decimal Price::Amount() const {
    if (auto amount = Engine::Decimal::TryParse(_amount)) {
        return *amount;
    }
    Engine::Log::Error("Unable to parse price amount: " + _amount);
    return Engine::Decimal();
}

// A value that is already a text failed on its content, so the message asks for a number.
std::string Price::AmountKind::Expected(const Engine::Json& value) {
    return value.is_string() ? "a number" : R"(a number text such as "12.5")";
}

bool Price::AmountKind::Read(const Engine::Json& value, std::string& out, const Engine::JsonScope&) {
    // A whole JSON number 12 is kept as "12"; an unquoted 12.5 is refused below.
    if (value.is_number_integer()) {
        out = value.dump();
        return true;
    }
    if (!value.is_string() || !Engine::Decimal::TryParse(value.get<std::string>())) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool Price::NotNegative(const std::string& amount) {
    return !(Engine::Decimal::Parse(amount) < Engine::Decimal());
}

bool PriceKind::Read(const Engine::Json& value, Price& out, const Engine::JsonScope& at) {
    if (!value.is_object()) {
        return false;
    }
    Engine::JsonReader& reader = at.Reader();
    // Only errors added by this price count, not those the reader already held.
    const size_t errorsBefore = reader.ErrorCount();
    Price price;
    reader.ReadMembers(value, at, price);
    if (reader.ErrorCount() == errorsBefore) {
        out = std::move(price);
    }
    // True even when a member failed: those errors are already counted in the reader, and out
    // keeps its old value.
    return true;
}

}  // namespace Brisko::Game::Logic::Currencies
