#pragma once
// Plain (non-secret) byte arrays of the chain library.

#include <cstdint>
#include <vector>

namespace zorveksdk {

// Plain (non-secret) byte arrays: public keys, hashes, signatures, Base64 payloads.
using Bytes = std::vector<std::uint8_t>;

}  // namespace zorveksdk
