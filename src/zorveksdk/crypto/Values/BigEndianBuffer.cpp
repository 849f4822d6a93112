/*
 * Appends bytes to a growing list; both public writers end in the private Write, which inserts at
 * the end.
 */
#include "zorveksdk/crypto/Values/BigEndianBuffer.h"

#include <array>

namespace zorveksdk::crypto::Values {

void BigEndianBuffer::WriteUInt(std::uint32_t value) {
    // The highest byte goes first: 0x80000001 is written as 80 00 00 01.
    std::array<std::uint8_t, 4> bytes = {
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    Write(bytes, 0, bytes.size());
}

void BigEndianBuffer::Write(std::span<const std::uint8_t> bytes) {
    Write(bytes, 0, bytes.size());
}

void BigEndianBuffer::Write(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
    // The offset and count must lie within bytes, because subspan does not check them.
    auto range = bytes.subspan(offset, count);
    _bytes.insert(_bytes.end(), range.begin(), range.end());
}

}  // namespace zorveksdk::crypto::Values
