/*
 * Turns bytes into lower-case hexadecimal text and back, and checks the shape of such text. Encode
 * sizes a string and lets EncodeTo fill it, while DecodeTo and both shape checks judge characters
 * through the same Value. Nothing is shared between calls.
 */
#include "engine/base/Hex.h"

#include <algorithm>

namespace Engine::Hex {

namespace {

constexpr char Digits[] = "0123456789abcdef";

// -1 marks a character that is not a digit, so callers test the sign before using the result.
int Value(char c) {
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

bool Check(std::string_view text, std::size_t length, bool lowerOnly) {
    if (text.empty() || (length != 0 && text.size() != length)) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [lowerOnly](char c) { return Value(c) >= 0 && !(lowerOnly && c >= 'A' && c <= 'F'); });
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.size() * 2, '\0');
    EncodeTo(bytes, text);
    return text;
}

void EncodeTo(std::span<const std::uint8_t> bytes, std::span<char> out) {
    // Stops at the last whole pair that fits: 5 chars of room take 2 bytes.
    for (std::size_t i = 0; i < bytes.size() && 2 * i + 1 < out.size(); ++i) {
        out[2 * i] = Digits[bytes[i] >> 4];
        out[2 * i + 1] = Digits[bytes[i] & 0x0f];
    }
}

bool DecodeTo(std::string_view text, std::span<std::uint8_t> out) {
    if (text.size() != 2 * out.size()) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = Value(text[2 * i]);
        const int low = Value(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            // Bytes decoded before the bad digit are wiped too, so a failure leaves no partial
            // result.
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            return false;
        }
        // "a5" gives 10 << 4 | 5 = 165.
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

bool IsHex(std::string_view text, std::size_t length) {
    return Check(text, length, false);
}

bool IsLowerHex(std::string_view text, std::size_t length) {
    return Check(text, length, true);
}

}  // namespace Engine::Hex
