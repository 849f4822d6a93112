/*
 * Derives Ed25519 keys along a path by repeated HMAC-SHA512. DerivePath has ParsePath turn the
 * text into indices, builds the master key from the seed, then feeds each result into DeriveChild
 * as the next parent. Both key steps end in HmacSplit, which cuts the 64-byte digest into key and
 * chain code. Nothing is shared besides the ExtendedKey passed along, so the order of the indices
 * decides the result.
 */
#include "zorveksdk/crypto/Slip10.h"

#include "zorveksdk/core/Sodium.h"
#include "zorveksdk/crypto/Values/BigEndianBuffer.h"

#include <sodium.h>

#include <stdexcept>
#include <string>

namespace zorveksdk::crypto {

namespace {

// HMAC-SHA512 split into key (left half) and chain code (right half); the state is wiped afterwards.
Slip10::ExtendedKey HmacSplit(std::span<const std::uint8_t> key,
                              std::span<const std::span<const std::uint8_t>> parts) {
    // Both derivation steps come through here, so neither has to initialize libsodium itself.
    core::Sodium::EnsureInitialized();
    crypto_auth_hmacsha512_state state;
    crypto_auth_hmacsha512_init(&state, key.data(), key.size());
    for (auto part : parts) {
        crypto_auth_hmacsha512_update(&state, part.data(), part.size());
    }
    core::SecretBytes digest(crypto_auth_hmacsha512_BYTES);
    crypto_auth_hmacsha512_final(&state, digest.Data());
    sodium_memzero(&state, sizeof(state));
    return {core::SecretBytes(digest.View().first(32)), core::SecretBytes(digest.View().subspan(32))};
}

}  // namespace

Slip10::ExtendedKey Slip10::MasterKey(std::span<const std::uint8_t> seed) {
    // The fixed text is the HMAC key and the seed is the message, not the other way round.
    static constexpr std::string_view Curve = "ed25519 seed";
    std::span<const std::uint8_t> parts[] = {seed};
    return HmacSplit(std::span(reinterpret_cast<const std::uint8_t*>(Curve.data()), Curve.size()), parts);
}

Slip10::ExtendedKey Slip10::DeriveChild(const ExtendedKey& parent, std::uint32_t index) {
    if (index < HardenedOffset) {
        throw std::invalid_argument("Ed25519 keys have hardened children only");
    }
    if (parent.Key.Size() != 32 || parent.ChainCode.Size() != 32) {
        throw std::invalid_argument("An extended key has a 32-byte key and a 32-byte chain code");
    }
    static constexpr std::uint8_t Zero[1] = {0};
    Values::BigEndianBuffer indexBytes;
    indexBytes.WriteUInt(index);
    // The message is 1 + 32 + 4 = 37 bytes. The parts are views, so indexBytes must outlive the
    // HmacSplit call.
    std::span<const std::uint8_t> parts[] = {Zero, parent.Key.View(), indexBytes.ToArray()};
    return HmacSplit(parent.ChainCode.View(), parts);
}

std::vector<std::uint32_t> Slip10::ParsePath(std::string_view path) {
    std::vector<std::string_view> elements;
    std::size_t start = 0;
    // Empty elements are kept: "m/" splits into "m" and "", and the number check below rejects the
    // empty one.
    while (true) {
        auto end = path.find('/', start);
        elements.push_back(
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (elements.front() != "m") {
        throw std::invalid_argument("A derivation path starts with \"m\"");
    }
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        std::string digits;
        for (char c : elements[i]) {
            // Marks are dropped wherever they stand, so "44'" and "44" both leave "44".
            if (c != '\'') {
                digits += c;
            }
        }
        std::uint64_t number = 0;
        // Ten digits are enough for 2147483647 and keep the 64-bit sum from wrapping for an
        // accepted element.
        bool valid = !digits.empty() && digits.size() <= 10;
        for (char c : digits) {
            valid = valid && c >= '0' && c <= '9';
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // Numbers from 2^31 on would wrap into the non-hardened range, which Ed25519 does not have.
        if (!valid || number >= HardenedOffset) {
            throw std::invalid_argument("Derivation path element \"" + std::string(elements[i]) +
                                        "\" is not a number from 0 to 2147483647");
        }
        // "44'" becomes 44 + 2147483648 = 2147483692.
        indices.push_back(static_cast<std::uint32_t>(number) + HardenedOffset);
    }
    return indices;
}

Slip10::ExtendedKey Slip10::DerivePath(std::span<const std::uint8_t> seed, std::string_view path) {
    // Parsing comes first, so a bad path throws before any key is derived. The path "m" has no
    // indices and returns the master key.
    auto indices = ParsePath(path);
    ExtendedKey key = MasterKey(seed);
    for (std::uint32_t index : indices) {
        key = DeriveChild(key, index);
    }
    return key;
}

}  // namespace zorveksdk::crypto
