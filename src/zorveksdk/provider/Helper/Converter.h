#pragma once
// Conversions of the chain library: hexadecimal, Base64, two's-complement integers.

#include "zorveksdk/core/Bytes.h"
#include "zorveksdk/provider/Helper/BigInteger.h"

#include <span>
#include <string>
#include <string_view>

namespace zorveksdk::provider::Helper {

class Converter {
public:
    // Upper-case hexadecimal, two digits per byte, no separators.
    static std::string ToHexString(std::span<const std::uint8_t> bytes);
    // Hexadecimal of the text's UTF-8 bytes.
    static std::string ToHexString(std::string_view utf8Value);
    // Two characters per byte, high digit first, letters in either case; any other text
    // (odd length, other characters) throws std::invalid_argument.
    static Bytes FromHexString(std::string_view hex);
    // The same into `out`, which holds hex.size() / 2 bytes (std::invalid_argument otherwise), so that a
    // secret is decoded straight into its own memory.
    static void FromHexString(std::string_view hex, std::span<std::uint8_t> out);
    // Base64 of the text's UTF-8 bytes.
    static std::string ToBase64String(std::string_view utf8Value);

    // Two's-complement bytes to an integer. Unsigned input reads as if a zero byte stood in front.
    static BigInteger ToBigInteger(std::span<const std::uint8_t> bytes, bool isUnsigned, bool isBigEndian);
    // The minimal two's-complement bytes of the integer, least significant first unless big-endian.
    // Unsigned output drops the zero byte that only carries the sign; a negative value cannot be
    // written unsigned (std::invalid_argument).
    static Bytes FromBigInteger(const BigInteger& value, bool isUnsigned, bool isBigEndian);

    // True when the text is an even number of hexadecimal digits.
    static bool IsHex(std::string_view text);
};

}  // namespace zorveksdk::provider::Helper
