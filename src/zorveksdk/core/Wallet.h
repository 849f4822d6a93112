#pragma once
// An Ed25519 key pair (RFC 8032), fixed at construction. The private key lives in wiped memory and
// is never written anywhere by the library.

#include "zorveksdk/core/Account.h"
#include "zorveksdk/core/Bytes.h"
#include "zorveksdk/core/SecretBytes.h"

#include <span>
#include <string>
#include <string_view>

namespace zorveksdk::core {

class Wallet {
public:
    // Hexadecimal private key (letters in either case); std::invalid_argument when it is not hex or
    // shorter than 32 bytes.
    explicit Wallet(std::string_view privateKeyHex);
    // The public key comes from the first 32 bytes; fewer throw std::invalid_argument.
    explicit Wallet(std::span<const std::uint8_t> privateKey);
    explicit Wallet(SecretBytes privateKey);

    // SLIP-0010 key of m/44'/690'/0'/0'/accountIndex' over the BIP-39 seed of the mnemonic with the
    // empty passphrase. Every failure throws Exceptions::CannotDeriveKeysException.
    static Wallet DeriveFromMnemonic(std::string_view mnemonic, int accountIndex);

    // A new account for this key's address, with balance and nonce 0.
    Account GetAccount() const;

    // Ed25519 signature (pure, no context) as 128 lower-case hexadecimal characters.
    std::string Sign(std::span<const std::uint8_t> data) const;
    // Signs the UTF-8 bytes of the text.
    std::string Sign(std::string_view data) const;
    // Signs the bytes the hexadecimal text stands for: a transaction hash of 64 digits signs 32 bytes.
    std::string SignHex(std::string_view data) const;

    const SecretBytes& GetPrivateKey() const { return _privateKey; }
    const Bytes& GetPublicKey() const { return _publicKey; }

    // Checks an Ed25519 signature; false for keys or signatures of the wrong size.
    static bool Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> data,
                       std::span<const std::uint8_t> signature);

private:
    // HMAC-SHA256 of the bytes of the hexadecimal text, as lower-case hexadecimal.
    static std::string CreateSha256Signature(std::span<const std::uint8_t> key, std::string_view targetText);

    SecretBytes _privateKey;
    Bytes _publicKey;
    // libsodium's signing form of the key (seed and public key), kept so signing does no extra work.
    SecretBytes _signingKey;
};

}  // namespace zorveksdk::core
