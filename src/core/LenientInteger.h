#pragma once
// Integers stored as text, read leniently like amounts (white space, sign, "," groups, exponent): the value
// must be whole and fit the type, otherwise there is none.

#include "engine/base/Decimal.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Utils {

template <class T>
std::optional<T> ParseLenientInteger(std::string_view text) {
    std::optional<Engine::Decimal> value = Engine::Decimal::TryParse(text);
    if (!value) {
        return std::nullopt;
    }
    const Engine::Decimal whole = Engine::Decimal::Truncate(*value);
    if (whole != *value) {
        return std::nullopt;
    }
    std::string digits = whole.ToString();
    if (auto point = digits.find('.'); point != std::string::npos) {
        digits.resize(point);
    }
    if (digits == "-0") {
        digits = "0";
    }
    T result{};
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, result);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return result;
}

}  // namespace Brisko::Utils
