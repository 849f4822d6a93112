#pragma once
// Slicing of byte arrays.

#include "zorveksdk/core/Bytes.h"

#include <optional>
#include <span>

namespace zorveksdk::provider::Helper {

class BytesExtensions {
public:
    // A copy of source[start, optEnd), or to the end without optEnd; a range outside the source
    // throws std::out_of_range.
    static Bytes Slice(std::span<const std::uint8_t> source, std::size_t start,
                       std::optional<std::size_t> optEnd = std::nullopt);
};

}  // namespace zorveksdk::provider::Helper
