/*
 * Builds addresses from bytes, hex or bech32 and keeps both text forms in step. Each factory
 * computes the form it was not given, then passes both to the private constructor, which settles
 * their letter case. Comparison, hashing and PublicKey all work from the hex form alone. Failures
 * of the codecs, whether an exception or an empty result, are turned into
 * CannotCreateAddressException.
 */
#include "zorveksdk/core/Address.h"

#include "zorveksdk/core/Exceptions/CannotCreateAddressException.h"
#include "zorveksdk/crypto/Bech32Engine.h"
#include "zorveksdk/provider/Helper/Converter.h"

#include <algorithm>
#include <optional>

namespace zorveksdk::core {

namespace {

using Exceptions::CannotCreateAddressException;
using provider::Helper::Converter;

// Changes only ASCII letters, whatever the locale: 'b' becomes 98 - 97 + 65 = 66, which is 'B'.
// Digits pass through unchanged.
std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

}  // namespace

// The single place where case is normalized; Equals and GetHashCode rely on the hex being upper
// case.
Address::Address(std::string hex, std::string bech32)
    : BaseBinaryValue(crypto::Values::TypeValue::AddressValue()),
      _bech32(ToLowerAscii(bech32)),
      _hex(ToUpperAscii(hex)) {}

Address Address::FromBytes(std::span<const std::uint8_t> data) {
    std::string hex = Converter::ToHexString(data);
    std::string bech32 = crypto::Bech32Engine::Encode(Hrp, data);
    // Only byte strings too long for a bech32 text have no encoding.
    if (bech32.empty()) {
        throw CannotCreateAddressException(hex);
    }
    return Address(std::move(hex), std::move(bech32));
}

Address Address::FromHex(std::string_view hex) {
    // The converter's invalid_argument is translated below. The exception thrown inside this block
    // for an empty encoding is a runtime_error, so it passes that handler untouched.
    try {
        Bytes bytes = Converter::FromHexString(hex);
        std::string bech32 = crypto::Bech32Engine::Encode(Hrp, bytes);
        if (bech32.empty()) {
            throw CannotCreateAddressException(std::string(hex));
        }
        return Address(std::string(hex), std::move(bech32));
    } catch (const std::invalid_argument&) {
        throw CannotCreateAddressException(std::string(hex));
    }
}

Address Address::FromBech32(std::string_view bech32) {
    std::optional<std::string> hrp;
    std::optional<Bytes> data;
    crypto::Bech32Engine::Decode(bech32, hrp, data);
    // Decode reports a refused text by leaving data unset. The decoded prefix in hrp is not used.
    if (!data) {
        throw CannotCreateAddressException(std::string(bech32));
    }
    return Address(Converter::ToHexString(*data), std::string(bech32));
}

Address Address::From(std::string_view value) {
    try {
        // Length decides first: 64 hex digits are read as hex, while 62 digits go to the bech32
        // decoder.
        return IsValidHex(value) ? FromHex(value) : FromBech32(value);
    } catch (const CannotCreateAddressException&) {
        throw CannotCreateAddressException(std::string(value));
    }
}

Address Address::Zero() {
    // 32 bytes at two digits each make 64 zeros.
    return FromHex(std::string(PubKeyLength * 2, '0'));
}

Bytes Address::PublicKey() const {
    return Converter::FromHexString(_hex);
}

bool Address::Equals(const Address& other) const {
    // Both are stored upper-cased, so plain comparison ignores the case of the inputs.
    return _hex == other._hex;
}

// Hashes the same field that Equals compares, so equal addresses get equal hashes, as unordered
// containers require.
std::size_t Address::GetHashCode() const {
    return std::hash<std::string>{}(_hex);
}

bool Address::IsValidHex(std::string_view value) {
    return value.size() == PubKeyLength * 2 && Converter::IsHex(value);
}

}  // namespace zorveksdk::core
