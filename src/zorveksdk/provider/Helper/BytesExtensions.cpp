#include "zorveksdk/provider/Helper/BytesExtensions.h"

#include <stdexcept>

namespace zorveksdk::provider::Helper {

Bytes BytesExtensions::Slice(std::span<const std::uint8_t> source, std::size_t start,
                             std::optional<std::size_t> optEnd) {
    std::size_t end = optEnd.value_or(source.size());
    if (start > end || end > source.size()) {
        throw std::out_of_range("Slice range lies outside the source bytes");
    }
    return Bytes(source.begin() + static_cast<std::ptrdiff_t>(start),
                 source.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace zorveksdk::provider::Helper
