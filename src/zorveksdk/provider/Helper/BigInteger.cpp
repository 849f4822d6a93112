#include "zorveksdk/provider/Helper/BigInteger.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zorveksdk::provider::Helper {

namespace {

void TrimLeadingZeros(Bytes& magnitude) {
    auto first = std::find_if(magnitude.begin(), magnitude.end(), [](std::uint8_t b) { return b != 0; });
    magnitude.erase(magnitude.begin(), first);
}

// magnitude = magnitude * 10 + digit, big-endian.
void MultiplyAdd(Bytes& magnitude, unsigned digit) {
    unsigned carry = digit;
    for (auto it = magnitude.rbegin(); it != magnitude.rend(); ++it) {
        unsigned value = *it * 10u + carry;
        *it = static_cast<std::uint8_t>(value & 0xFF);
        carry = value >> 8;
    }
    while (carry != 0) {
        magnitude.insert(magnitude.begin(), static_cast<std::uint8_t>(carry & 0xFF));
        carry >>= 8;
    }
}

// magnitude /= 10, returning the remainder.
unsigned DivideByTen(Bytes& magnitude) {
    unsigned remainder = 0;
    for (auto& byte : magnitude) {
        unsigned value = (remainder << 8) | byte;
        byte = static_cast<std::uint8_t>(value / 10u);
        remainder = value % 10u;
    }
    TrimLeadingZeros(magnitude);
    return remainder;
}

}  // namespace

BigInteger::BigInteger(std::int64_t value) {
    _negative = value < 0;
    // Negating in unsigned arithmetic keeps the minimum value exact.
    std::uint64_t magnitude =
        _negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) {
        _magnitude.push_back(static_cast<std::uint8_t>(magnitude >> shift));
    }
    TrimLeadingZeros(_magnitude);
}

BigInteger BigInteger::FromMagnitude(bool negative, Bytes bigEndianMagnitude) {
    BigInteger result;
    result._magnitude = std::move(bigEndianMagnitude);
    TrimLeadingZeros(result._magnitude);
    result._negative = negative && !result._magnitude.empty();
    return result;
}

BigInteger BigInteger::Parse(std::string_view decimal) {
    bool negative = !decimal.empty() && decimal.front() == '-';
    std::string_view digits = negative ? decimal.substr(1) : decimal;
    if (digits.empty()) {
        throw std::invalid_argument("Not a decimal integer: " + std::string(decimal));
    }
    Bytes magnitude;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            throw std::invalid_argument("Not a decimal integer: " + std::string(decimal));
        }
        MultiplyAdd(magnitude, static_cast<unsigned>(c - '0'));
    }
    return FromMagnitude(negative, std::move(magnitude));
}

std::string BigInteger::ToString() const {
    if (_magnitude.empty()) {
        return "0";
    }
    Bytes work = _magnitude;
    std::string digits;
    while (!work.empty()) {
        digits.push_back(static_cast<char>('0' + DivideByTen(work)));
    }
    if (_negative) {
        digits.push_back('-');
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace zorveksdk::provider::Helper
