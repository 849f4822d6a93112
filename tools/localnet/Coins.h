#pragma once
// The tap-coin balance the game uploads: a decimal number the game's Decimal can hold (a coefficient below
// 2^96, at most 28 decimals), with "." or "," as the separator. The leaderboard orders by a key whose text
// order is the numbers' order, so an index can read the best rows first.

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Localnet {

class Coins {
public:
    static constexpr int MaxDecimals = 28;

    // The text with "." as the separator, or nothing when it is not such a number.
    static std::optional<std::string> Normalize(std::string_view text);
    // For a normalised text: equal keys for equal numbers ("1.50" and "1.5"), and a smaller key for a
    // smaller number.
    static std::string SortKey(std::string_view normalized);
};

}  // namespace Brisko::Localnet
