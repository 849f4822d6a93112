#pragma once
// An arbitrary-precision integer kept as a sign and a big-endian magnitude without leading zeros.

#include "zorveksdk/core/Bytes.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorveksdk::provider::Helper {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(std::int64_t value);  // NOLINT(google-explicit-constructor): integers convert freely
    static BigInteger FromMagnitude(bool negative, Bytes bigEndianMagnitude);
    // Decimal text with an optional leading "-"; anything else throws std::invalid_argument.
    static BigInteger Parse(std::string_view decimal);

    bool IsNegative() const { return _negative; }
    bool IsZero() const { return _magnitude.empty(); }
    const Bytes& Magnitude() const { return _magnitude; }
    std::string ToString() const;

    bool operator==(const BigInteger& other) const = default;

private:
    bool _negative = false;
    Bytes _magnitude;
};

}  // namespace zorveksdk::provider::Helper
