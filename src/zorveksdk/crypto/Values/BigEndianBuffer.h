#pragma once
// A growing byte list written most significant byte first.

#include "zorveksdk/core/Bytes.h"

#include <cstdint>
#include <span>

namespace zorveksdk::crypto::Values {

class BigEndianBuffer {
public:
    void WriteUInt(std::uint32_t value);
    void Write(std::span<const std::uint8_t> bytes);
    const Bytes& ToArray() const { return _bytes; }

private:
    void Write(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count);

    Bytes _bytes;
};

}  // namespace zorveksdk::crypto::Values
