#pragma once
// BIP-39 mnemonics with the English word list: entropy to words and back (with the checksum), and the
// 64-byte seed (PBKDF2-HMAC-SHA512, 2048 rounds, over NFKD-normalised texts).

#include "zorveksdk/core/SecretBytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorveksdk::crypto {

class Bip39 {
public:
    static constexpr std::size_t WordCount = 2048;

    // The English list, validated on first use as BIP-39 prescribes: 2048 words of lower-case letters,
    // sorted, unique, and unique in their first four letters. A damaged list throws std::logic_error.
    static const std::vector<std::string_view>& EnglishWords();
    // The checks above for any list; the message names the first fault.
    static void ValidateWordList(const std::vector<std::string_view>& words);
    // The list as it ships (data/bip39/english.txt), compiled into the library.
    static std::string_view EnglishWordListText();

    // Entropy of 16, 20, 24, 28 or 32 bytes to 12 to 24 words; other sizes throw std::invalid_argument.
    static std::string EntropyToMnemonic(std::span<const std::uint8_t> entropy);
    // The entropy of a mnemonic; std::invalid_argument names what is wrong (word count, an unknown
    // word, the checksum).
    static core::SecretBytes MnemonicToEntropy(std::string_view mnemonic);
    static bool IsValid(std::string_view mnemonic);
    // The seed of a mnemonic and passphrase. The mnemonic is not checked here.
    static core::SecretBytes ToSeed(std::string_view mnemonic, std::string_view passphrase);
    // Unicode NFKD; std::invalid_argument for text that is not UTF-8.
    static std::string Nfkd(std::string_view text);
};

}  // namespace zorveksdk::crypto
