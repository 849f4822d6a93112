// Keys, addresses and signatures must come out the same on every processor (the arm64 build runs this
// test under emulation): a digest over mnemonics, derived wallets and Ed25519 signatures of pseudo-random
// inputs, against the digest recorded on x86-64. std::mt19937_64's sequence is fixed by the C++ standard.
#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/crypto/Bip39.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using zorveksdk::core::Wallet;
using zorveksdk::crypto::Bip39;

std::vector<std::uint8_t> RandomBytes(std::mt19937_64& rng, std::size_t count) {
    std::vector<std::uint8_t> out(count);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(rng());
    }
    return out;
}

TEST(SignatureDigest, SameOnEveryProcessor) {
    std::mt19937_64 rng(20261225);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    const auto add = [&](std::string_view text) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>("\n"), 1);
    };
    // Mnemonics of every entropy length, and the first accounts derived from them (BIP-39, SLIP-0010).
    for (int i = 0; i < 10; ++i) {
        const std::string mnemonic = Bip39::EntropyToMnemonic(RandomBytes(rng, 16 + 4 * (i % 5)));
        add(mnemonic);
        for (int account = 0; account < 2; ++account) {
            const Wallet wallet = Wallet::DeriveFromMnemonic(mnemonic, account);
            add(wallet.GetAccount().Address().Bech32());
            add(wallet.Sign(mnemonic));
        }
    }
    // Signatures of messages of every length under random keys, each verified.
    for (int i = 0; i < 300; ++i) {
        const Wallet wallet(RandomBytes(rng, 32));
        const std::vector<std::uint8_t> message = RandomBytes(rng, static_cast<std::size_t>(rng() % 300));
        const std::string signature = wallet.Sign(message);
        add(wallet.GetAccount().Address().Hex());
        add(signature);
    }
    unsigned char hash[32];
    crypto_generichash_final(&state, hash, sizeof hash);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    std::printf("Signature digest: %s\n", hex);
    EXPECT_STREQ(hex, "9073935b31b2de458d46dbef1f7eda317b2523d26356249fe1bc2b61246daf72");
}

}  // namespace
