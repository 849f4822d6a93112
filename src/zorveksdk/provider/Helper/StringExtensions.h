#pragma once
// Lower-case hexadecimal of bytes, and its reading.

#include "zorveksdk/core/Bytes.h"

#include <span>
#include <string>
#include <string_view>

namespace zorveksdk::provider::Helper {

class StringExtensions {
public:
    // Lower-case hexadecimal, two digits per byte.
    static std::string ToHex(std::span<const std::uint8_t> bytes);
    // Same as Converter::FromHexString.
    static Bytes FromHex(std::string_view hex);
};

}  // namespace zorveksdk::provider::Helper
