#pragma once
// The chain's fixed names: the address prefix, the built-in tokens, the key derivation path.

#include <string_view>

namespace zorveksdk::core {

struct Constants {
    // Human-readable prefix of bech32 addresses.
    static constexpr std::string_view Hrp = "zrv";
    // The chain's native coin and its second built-in token.
    static constexpr std::string_view ZRV = "ZRV";
    static constexpr std::string_view ZFX = "ZFX";
    // Derivation path prefix of account keys; the account index follows as a hardened element.
    static constexpr std::string_view HDPrefix = "m/44'/690'/0'/0'";
};

}  // namespace zorveksdk::core
