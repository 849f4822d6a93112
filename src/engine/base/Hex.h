#pragma once
// The game's one hexadecimal codec: bytes to lower-case digits and back, and the shape checks that settings,
// stored records and replies use. Output buffers are the caller's, so secrets can be encoded straight into
// wiped memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Hex {

// Two lower-case digits per byte.
std::string Encode(std::span<const std::uint8_t> bytes);
// Writes 2 * bytes.size() digits into `out`, which must be at least that long.
void EncodeTo(std::span<const std::uint8_t> bytes, std::span<char> out);
// Digits in either case into `out` (exactly half as many bytes as digits); false (out zeroed) for an odd
// length, a size that does not match or a character that is not a digit.
bool DecodeTo(std::string_view text, std::span<std::uint8_t> out);

// Non-empty text of hexadecimal digits in either case, `length` characters long unless it is 0.
bool IsHex(std::string_view text, std::size_t length = 0);
// The same with lower-case letters only.
bool IsLowerHex(std::string_view text, std::size_t length = 0);

}  // namespace Engine::Hex
