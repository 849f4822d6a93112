/*
 * Builds an Ed25519 key pair from a private key and signs with it. The text and byte constructors
 * hand a SecretBytes to the third one, which expands it into the public key and the signing key
 * that Sign reads later. DeriveFromMnemonic ends in that same constructor. Verify and
 * CreateSha256Signature are static and may run before a Wallet exists, so they initialise
 * libsodium themselves.
 */
#include "zorveksdk/core/Wallet.h"

#include "zorveksdk/core/Address.h"
#include "zorveksdk/core/Constants.h"
#include "zorveksdk/core/Exceptions/CannotDeriveKeysException.h"
#include "zorveksdk/core/Sodium.h"
#include "zorveksdk/crypto/Bip39.h"
#include "zorveksdk/crypto/Slip10.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include <sodium.h>

#include <stdexcept>

namespace zorveksdk::core {

using provider::Helper::StringExtensions;

Wallet::Wallet(std::string_view privateKeyHex) : Wallet(SecretBytes::FromHex(privateKeyHex)) {}

Wallet::Wallet(std::span<const std::uint8_t> privateKey) : Wallet(SecretBytes(privateKey)) {}

Wallet::Wallet(SecretBytes privateKey)
    : _privateKey(std::move(privateKey)),
      _publicKey(crypto_sign_PUBLICKEYBYTES),
      _signingKey(crypto_sign_SECRETKEYBYTES) {
    // The seed call below reads 32 bytes through a bare pointer, so the size has to be checked
    // first. A longer key is stored whole, but the pair depends on its first 32 bytes alone.
    if (_privateKey.Size() < crypto_sign_SEEDBYTES) {
        throw std::invalid_argument("An Ed25519 private key has at least 32 bytes, not " +
                                    std::to_string(_privateKey.Size()));
    }
    Sodium::EnsureInitialized();
    crypto_sign_seed_keypair(_publicKey.data(), _signingKey.Data(), _privateKey.Data());
}

Wallet Wallet::DeriveFromMnemonic(std::string_view mnemonic, int accountIndex) {
    try {
        if (!crypto::Bip39::IsValid(mnemonic)) {
            throw std::invalid_argument("The mnemonic is not a valid BIP-39 mnemonic");
        }
        SecretBytes seed = crypto::Bip39::ToSeed(mnemonic, "");
        std::string path = std::string(Constants::HDPrefix) + "/" + std::to_string(accountIndex) + "'";
        auto key = crypto::Slip10::DerivePath(seed.View(), path);
        return Wallet(std::move(key.Key));
    } catch (...) {
        // This also catches the std::invalid_argument thrown above, so callers meet one exception
        // type, which is handed the original.
        throw Exceptions::CannotDeriveKeysException(std::current_exception());
    }
}

Account Wallet::GetAccount() const {
    return Account(Address::FromBytes(_publicKey));
}

std::string Wallet::Sign(std::span<const std::uint8_t> data) const {
    std::uint8_t signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, data.data(), data.size(), _signingKey.Data());
    return StringExtensions::ToHex(signature);
}

std::string Wallet::Sign(std::string_view data) const {
    return Sign(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::string Wallet::SignHex(std::string_view data) const {
    return Sign(StringExtensions::FromHex(data));
}

bool Wallet::Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> data,
                    std::span<const std::uint8_t> signature) {
    // libsodium gets these two as bare pointers without lengths, so a short buffer would be read
    // past its end.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) {
        return false;
    }
    Sodium::EnsureInitialized();
    return crypto_sign_verify_detached(signature.data(), data.data(), data.size(), publicKey.data()) == 0;
}

std::string Wallet::CreateSha256Signature(std::span<const std::uint8_t> key, std::string_view targetText) {
    // The text is decoded first: "0a0b" enters the MAC as two bytes, not four characters.
    auto target = StringExtensions::FromHex(targetText);
    Sodium::EnsureInitialized();
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, target.data(), target.size());
    std::uint8_t mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&state, mac);
    // The state is derived from the key, so it is wiped before the stack frame is given up.
    sodium_memzero(&state, sizeof(state));
    return StringExtensions::ToHex(mac);
}

}  // namespace zorveksdk::core
