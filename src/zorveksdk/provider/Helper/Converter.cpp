#include "zorveksdk/provider/Helper/Converter.h"

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <algorithm>
#include <stdexcept>

namespace zorveksdk::provider::Helper {

namespace {

constexpr char UpperDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Two's-complement negation of a big-endian byte string, in place.
void Negate(Bytes& bytes) {
    unsigned carry = 1;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        unsigned value = static_cast<std::uint8_t>(~*it) + carry;
        *it = static_cast<std::uint8_t>(value & 0xFF);
        carry = value >> 8;
    }
}

}  // namespace

std::string Converter::ToHexString(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = UpperDigits[bytes[i] >> 4];
        text[2 * i + 1] = UpperDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string Converter::ToHexString(std::string_view utf8Value) {
    return ToHexString(std::span(reinterpret_cast<const std::uint8_t*>(utf8Value.data()), utf8Value.size()));
}

Bytes Converter::FromHexString(std::string_view hex) {
    Bytes bytes(hex.size() / 2);
    FromHexString(hex, bytes);
    return bytes;
}

void Converter::FromHexString(std::string_view hex, std::span<std::uint8_t> out) {
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("Hexadecimal text has an odd number of digits");
    }
    if (out.size() != hex.size() / 2) {
        throw std::invalid_argument("The output for decoded hexadecimal text has the wrong size");
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        int high = HexValue(hex[2 * i]);
        int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            throw std::invalid_argument(
                "Hexadecimal text contains a character that is not a hexadecimal digit");
        }
        out[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
}

std::string Converter::ToBase64String(std::string_view utf8Value) {
    return JsonDetail::Base64Encode(Bytes(utf8Value.begin(), utf8Value.end()));
}

bool Converter::IsHex(std::string_view text) {
    return text.size() % 2 == 0 &&
           std::all_of(text.begin(), text.end(), [](char c) { return HexValue(c) >= 0; });
}

BigInteger Converter::ToBigInteger(std::span<const std::uint8_t> bytes, bool isUnsigned, bool isBigEndian) {
    Bytes bigEndian(bytes.begin(), bytes.end());
    if (!isBigEndian) {
        std::reverse(bigEndian.begin(), bigEndian.end());
    }
    bool negative = !isUnsigned && !bigEndian.empty() && (bigEndian.front() & 0x80) != 0;
    if (negative) {
        Negate(bigEndian);
    }
    return BigInteger::FromMagnitude(negative, std::move(bigEndian));
}

Bytes Converter::FromBigInteger(const BigInteger& value, bool isUnsigned, bool isBigEndian) {
    if (isUnsigned && value.IsNegative()) {
        throw std::invalid_argument("A negative integer has no unsigned form");
    }
    Bytes bytes = value.Magnitude();
    if (bytes.empty()) {
        bytes.push_back(0);
    } else if (value.IsNegative()) {
        // Room for the sign bit, then negate; a leading 0xFF that only repeats the sign is dropped.
        bytes.insert(bytes.begin(), 0);
        Negate(bytes);
        while (bytes.size() > 1 && bytes[0] == 0xFF && (bytes[1] & 0x80) != 0) {
            bytes.erase(bytes.begin());
        }
    } else if ((bytes.front() & 0x80) != 0 && !isUnsigned) {
        bytes.insert(bytes.begin(), 0);
    }
    if (!isBigEndian) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return bytes;
}

}  // namespace zorveksdk::provider::Helper
