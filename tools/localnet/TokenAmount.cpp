/*
 * Converts between decimal token texts and integer amounts by scaling with powers of ten in
 * 128-bit integers, narrowing to 64 bits at the end. Parse joins the digits on both sides of the
 * point, Format splits them again, and Scaled moves an amount to another number of decimals, with
 * WholeTokens as its case of zero decimals.
 */
#include "localnet/TokenAmount.h"

namespace Brisko::Localnet {

namespace {

// GCC's 128-bit integers hold any product of an int64 amount and a power of ten up to 10^18.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// 10^18 is the largest power of ten that fits an int64, so a remainder in Format fits 64 bits as
// well.
constexpr std::int64_t MaxPrecision = 18;

Int128 PowerOfTen(std::int64_t exponent) {
    Int128 value = 1;
    for (std::int64_t i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> TokenAmount::Parse(std::string_view text, std::int64_t precision) {
    if (precision < 0 || precision > MaxPrecision || text.empty() || text.size() > 40) {
        return std::nullopt;
    }
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    // Without a point, npos + 1 would wrap to 0 and take the whole text as the fraction.
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Refuses ".5", "5." and, at precision 2, "1.234". Signs and a second point fail the digit
    // checks below.
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
        static_cast<std::int64_t>(fraction.size()) > precision) {
        return std::nullopt;
    }
    Int128 value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value cannot grow past what 128 bits hold, however many
        // digits follow.
        if (value > INT64_MAX) {
            return std::nullopt;
        }
    }
    Int128 scaled = value * PowerOfTen(precision);
    Int128 fractionValue = 0;
    for (char c : fraction) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        fractionValue = fractionValue * 10 + (c - '0');
    }
    // Brings the fraction to full precision: "2.5" at precision 8 gives 2 * 10^8 + 5 * 10^7 =
    // 250000000.
    scaled += fractionValue * PowerOfTen(precision - static_cast<std::int64_t>(fraction.size()));
    if (scaled > INT64_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(scaled);
}

std::string TokenAmount::Format(std::int64_t amount, std::int64_t precision) {
    if (precision <= 0 || precision > MaxPrecision) {
        return std::to_string(amount);
    }
    bool negative = amount < 0;
    // Widened before negating, because the lowest int64 has no positive counterpart in 64 bits.
    UInt128 magnitude = negative ? -static_cast<Int128>(amount) : static_cast<Int128>(amount);
    auto unit = static_cast<UInt128>(PowerOfTen(precision));
    std::string fraction = std::to_string(static_cast<std::uint64_t>(magnitude % unit));
    // Restores the leading zeros: 2005 at precision 3 leaves remainder 5, padded to "005", giving
    // "2.005".
    fraction.insert(0, static_cast<size_t>(precision) - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(static_cast<std::uint64_t>(magnitude / unit)) + "." +
           fraction;
}

std::int64_t TokenAmount::WholeTokens(std::int64_t amount, std::int64_t precision) {
    return Scaled(amount, precision, 0);
}

std::int64_t TokenAmount::Scaled(std::int64_t amount, std::int64_t precision, std::int64_t decimals) {
    // Zero and negative amounts give 0, and so does a precision or decimals outside 0 to 18.
    if (amount <= 0 || precision < 0 || precision > MaxPrecision || decimals < 0 || decimals > MaxPrecision) {
        return 0;
    }
    Int128 value = amount;
    // From 250000000 at precision 8, 2 decimals divide by 10^6 to 250, and 10 decimals multiply by
    // 100. Results too large for an int64 are capped at its maximum.
    if (decimals >= precision) {
        value *= PowerOfTen(decimals - precision);
    } else {
        value /= PowerOfTen(precision - decimals);
    }
    return value > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(value);
}

}  // namespace Brisko::Localnet
