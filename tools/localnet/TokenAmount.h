#pragma once
// Conversions between token texts ("166", "2.5") and integer amounts in a token's smallest unit.
// Exact decimal arithmetic on the text; no binary floating point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Localnet {

class TokenAmount {
public:
    // "166" or "2.5" with at most `precision` decimals; nothing when malformed, negative or too large.
    static std::optional<std::int64_t> Parse(std::string_view text, std::int64_t precision);
    // The amount as a token text with exactly `precision` decimals ("166.00000000").
    static std::string Format(std::int64_t amount, std::int64_t precision);
    // Whole tokens, rounded down.
    static std::int64_t WholeTokens(std::int64_t amount, std::int64_t precision);
    // The amount in units of 10^-decimals tokens, rounded down.
    static std::int64_t Scaled(std::int64_t amount, std::int64_t precision, std::int64_t decimals);
};

}  // namespace Brisko::Localnet
