#pragma once
// Chain addresses as the stand-in servers accept them: bech32 with the prefix "zrv" over a 32-byte
// Ed25519 public key. Canonical form is the lower-case text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Localnet {

using PublicKey = std::array<std::uint8_t, 32>;

class ChainAddress {
public:
    static constexpr std::string_view Hrp = "zrv";

    // The public key of a valid address, or nothing.
    static std::optional<PublicKey> Decode(std::string_view bech32);
    // The canonical (lower-case) text of a valid address, or nothing.
    static std::optional<std::string> Canonical(std::string_view bech32);
    static std::string FromPublicKey(const PublicKey& key);
};

}  // namespace Brisko::Localnet
