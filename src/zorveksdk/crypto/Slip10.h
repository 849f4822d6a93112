#pragma once
// SLIP-0010 key derivation for Ed25519: a master key from a seed, then hardened children only.

#include "zorveksdk/core/SecretBytes.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zorveksdk::crypto {

class Slip10 {
public:
    static constexpr std::uint32_t HardenedOffset = 0x80000000u;

    struct ExtendedKey {
        core::SecretBytes Key;
        core::SecretBytes ChainCode;
    };

    static ExtendedKey MasterKey(std::span<const std::uint8_t> seed);
    // Ed25519 has hardened children only; an index below HardenedOffset throws std::invalid_argument.
    static ExtendedKey DeriveChild(const ExtendedKey& parent, std::uint32_t index);
    // "m/a'/b'/…": every element is read as a decimal number below 2^31 (the "'" marks are optional)
    // and derived hardened. Any other text throws std::invalid_argument.
    static std::vector<std::uint32_t> ParsePath(std::string_view path);
    static ExtendedKey DerivePath(std::span<const std::uint8_t> seed, std::string_view path);
};

}  // namespace zorveksdk::crypto
