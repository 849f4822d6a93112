#pragma once

#include <cstdint>
#include <vector>

namespace zorveksdk {

// Plain (non-secret) byte arrays: public keys, hashes, signatures, Base64 payloads.
using Bytes = std::vector<std::uint8_t>;

}  // namespace zorveksdk
