/*
 * Checks an uploaded decimal text and turns it into a fixed-width key that sorts as the number
 * does. Normalize comes first: SortKey checks nothing itself and relies on the digit limits
 * enforced there. Both cut the text with Split and work on characters alone, so no digit is lost
 * to rounding.
 */
#include "localnet/Coins.h"

#include <algorithm>

namespace Brisko::Localnet {

namespace {

// 2^96 - 1, the largest coefficient of the game's Decimal.
constexpr std::string_view MaxCoefficient = "79228162514264337593543950335";
constexpr size_t IntegerDigits = MaxCoefficient.size();

// The views point into the text given to Split, which must stay alive and unchanged while they are
// used.
struct Parts {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

Parts Split(std::string_view normalized) {
    Parts parts;
    parts.negative = !normalized.empty() && normalized[0] == '-';
    if (parts.negative) {
        normalized.remove_prefix(1);
    }
    size_t point = normalized.find('.');
    parts.whole = normalized.substr(0, point);
    parts.fraction = point == std::string_view::npos ? std::string_view() : normalized.substr(point + 1);
    return parts;
}

}  // namespace

std::optional<std::string> Coins::Normalize(std::string_view text) {
    if (text.empty() || text.size() > 1 + IntegerDigits + 1 + MaxDecimals) {
        return std::nullopt;
    }
    std::string out;
    size_t i = 0;
    if (text[0] == '-') {
        out.push_back('-');
        i = 1;
    }
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            out.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    Parts parts = Split(out);
    // Refuses "-", ".5" and "5.": a digit is required before the point and, if there is one, after
    // it.
    if (parts.whole.empty() || (point && parts.fraction.empty()) || parts.fraction.size() > MaxDecimals) {
        return std::nullopt;
    }
    // The coefficient is every digit without the point; leading zeros do not count.
    std::string coefficient = std::string(parts.whole) + std::string(parts.fraction);
    // For all zeros the search gives npos, which min turns into erasing everything, so zero has an
    // empty coefficient.
    coefficient.erase(0, std::min(coefficient.find_first_not_of('0'), coefficient.size()));
    // Texts of equal length compare as their numbers do, so no wide integer is needed.
    if (coefficient.size() > MaxCoefficient.size() ||
        (coefficient.size() == MaxCoefficient.size() && coefficient > MaxCoefficient)) {
        return std::nullopt;
    }
    return out;
}

std::string Coins::SortKey(std::string_view normalized) {
    Parts parts = Split(normalized);
    std::string_view whole =
        parts.whole.substr(std::min(parts.whole.find_first_not_of('0'), parts.whole.size()));
    std::string digits(IntegerDigits - std::min(whole.size(), IntegerDigits), '0');
    digits += whole;
    digits += parts.fraction;
    // "1.5" becomes 28 zeros, "15" and 27 zeros: 57 digits, with the point implied after the 29th.
    digits.resize(IntegerDigits + MaxDecimals, '0');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (!parts.negative || zero) {
        return "1" + digits;
    }
    // Below every positive number, and the larger the magnitude the smaller the key.
    for (char& c : digits) {
        c = static_cast<char>('9' - (c - '0'));
    }
    return "0" + digits;
}

}  // namespace Brisko::Localnet
