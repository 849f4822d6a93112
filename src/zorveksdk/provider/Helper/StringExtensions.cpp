/*
 * Writes bytes as text through a digit table and leaves the reverse reading to Converter, which
 * alone decides what becomes of malformed text.
 */
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include "zorveksdk/provider/Helper/Converter.h"

namespace zorveksdk::provider::Helper {

std::string StringExtensions::ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char LowerDigits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The high half comes first: 0xA3 gives 'a', then '3'.
        text[2 * i] = LowerDigits[bytes[i] >> 4];
        text[2 * i + 1] = LowerDigits[bytes[i] & 0x0F];
    }
    return text;
}

Bytes StringExtensions::FromHex(std::string_view hex) {
    return Converter::FromHexString(hex);
}

}  // namespace zorveksdk::provider::Helper
