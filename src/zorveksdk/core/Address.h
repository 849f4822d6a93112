#pragma once
// A chain address: a 32-byte Ed25519 public key, shown as bech32 text with the prefix "zrv" and kept
// in hexadecimal as well. Every failure to build one throws Exceptions::CannotCreateAddressException.

#include "zorveksdk/core/Bytes.h"
#include "zorveksdk/crypto/Values/BaseBinaryValue.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zorveksdk::core {

class Address : public crypto::Values::BaseBinaryValue {
public:
    static constexpr std::string_view Hrp = "zrv";
    static constexpr std::size_t PubKeyLength = 32;

    static Address FromBytes(std::span<const std::uint8_t> data);
    // The byte length is not examined; the given text is kept (upper-cased) as Hex.
    static Address FromHex(std::string_view hex);
    // Any valid bech32 text; the prefix is not compared with "zrv". Kept lower-cased as Bech32.
    static Address FromBech32(std::string_view bech32);
    // Hexadecimal of exactly 32 bytes is read as hex, anything else as bech32.
    static Address From(std::string_view value);
    static Address Zero();

    // Always lower case.
    const std::string& Bech32() const { return _bech32; }
    // Always upper case, two digits per byte.
    const std::string& Hex() const { return _hex; }

    Bytes PublicKey() const;
    std::string ToString() const override { return _bech32; }
    // Equal when the hex forms are equal ignoring letter case.
    bool Equals(const Address& other) const;
    bool operator==(const Address& other) const { return Equals(other); }
    std::size_t GetHashCode() const;

private:
    Address(std::string hex, std::string bech32);
    static bool IsValidHex(std::string_view value);

    std::string _bech32;
    std::string _hex;
};

}  // namespace zorveksdk::core

template <>
struct std::hash<zorveksdk::core::Address> {
    std::size_t operator()(const zorveksdk::core::Address& address) const { return address.GetHashCode(); }
};
