/*
 * Converts entropy to mnemonic words and back, and stretches a mnemonic into a seed. Both
 * conversions treat the entropy and its checksum as one string of bits, cut into 11-bit indexes
 * into the shared list from EnglishWords. IsValid runs MnemonicToEntropy and keeps only whether it
 * succeeded. ToSeed does not depend on the word list, so a caller that wants only valid mnemonics
 * has to ask IsValid first, as Wallet::DeriveFromMnemonic does.
 */
#include "zorveksdk/crypto/Bip39.h"

#include "zorveksdk/core/Sodium.h"

#include <openssl/evp.h>
#include <sodium.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zorveksdk::crypto {

namespace {

// Wipes a text that held a secret before its memory is given back.
class WipedString {
public:
    explicit WipedString(std::string text) : _text(std::move(text)) {}
    // A copy would be a second buffer with the secret. Deleting the copy operations also leaves
    // the class without moves, so views into Text() stay valid as long as the object lives.
    WipedString(const WipedString&) = delete;
    WipedString& operator=(const WipedString&) = delete;
    ~WipedString() { sodium_memzero(_text.data(), _text.size()); }
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

// The lines are views into text, which must outlive them. Both line endings are accepted and empty
// lines are skipped: "a\r\n\nb" gives a and b.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Words are separated by single spaces after normalisation (the ideographic space becomes one too).
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(' ', start);
        // A leading, trailing or doubled space yields an empty word, and so does an empty text.
        // MnemonicToEntropy then refuses it by the word count or by the lookup.
        words.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return words;
}

}  // namespace

void Bip39::ValidateWordList(const std::vector<std::string_view>& words) {
    if (words.size() != WordCount) {
        throw std::logic_error("BIP-39 word list has " + std::to_string(words.size()) + " words, not 2048");
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& word = words[i];
        if (word.empty() ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            throw std::logic_error("BIP-39 word list entry " + std::to_string(i) +
                                   " is not a lower-case word");
        }
        // The strict comparison proves order and uniqueness at once, and the binary search in
        // MnemonicToEntropy relies on that order.
        if (i > 0 && !(words[i - 1] < word)) {
            throw std::logic_error("BIP-39 word list is not sorted and unique at \"" + std::string(word) +
                                   "\"");
        }
        // Sorted words that share their first four letters stand next to each other.
        if (i > 0 && words[i - 1].substr(0, 4) == word.substr(0, 4)) {
            throw std::logic_error("BIP-39 words \"" + std::string(words[i - 1]) + "\" and \"" +
                                   std::string(word) + "\" share their first four letters");
        }
    }
}

const std::vector<std::string_view>& Bip39::EnglishWords() {
    // The static is initialised once, even with several threads. If validation throws, it stays
    // uninitialised and the next call tries again.
    static const std::vector<std::string_view> words = [] {
        auto list = SplitLines(EnglishWordListText());
        ValidateWordList(list);
        return list;
    }();
    return words;
}

std::string Bip39::Nfkd(std::string_view text) {
    utf8proc_uint8_t* output = nullptr;
    auto length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
        &output, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE));
    if (length < 0) {
        throw std::invalid_argument(std::string("Text is not valid UTF-8: ") + utf8proc_errmsg(length));
    }
    std::string normalized(reinterpret_cast<const char*>(output), static_cast<std::size_t>(length));
    // Mnemonics and passphrases pass through here, so the buffer is wiped before it is freed.
    // utf8proc allocates it with malloc, hence std::free.
    sodium_memzero(output, static_cast<std::size_t>(length));
    std::free(output);
    return normalized;
}

std::string Bip39::EntropyToMnemonic(std::span<const std::uint8_t> entropy) {
    if (entropy.size() < 16 || entropy.size() > 32 || entropy.size() % 4 != 0) {
        throw std::invalid_argument("BIP-39 entropy must be 16, 20, 24, 28 or 32 bytes");
    }
    core::Sodium::EnsureInitialized();
    std::uint8_t hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, entropy.data(), entropy.size());
    const auto& words = EnglishWords();
    // There is one checksum bit for every four bytes, so the total is a multiple of 11: 16 bytes
    // give 128 + 4 = 132 bits and 12 words, 32 bytes give 256 + 8 = 264 bits and 24 words.
    std::size_t totalBits = entropy.size() * 8 + entropy.size() / 4;
    // Reads the entropy and then the hash as one string, highest bit of each byte first. For 16
    // bytes of entropy, index 130 is the third bit from the top of hash[0].
    auto bitAt = [&](std::size_t index) {
        std::uint8_t byte =
            index < entropy.size() * 8 ? entropy[index / 8] : hash[(index - entropy.size() * 8) / 8];
        return (byte >> (7 - index % 8)) & 1;
    };
    std::string mnemonic;
    for (std::size_t start = 0; start < totalBits; start += 11) {
        // Eleven bits reach at most 2047, so the index fits the 2048 words that ValidateWordList
        // insists on.
        unsigned index = 0;
        for (std::size_t bit = 0; bit < 11; ++bit) {
            index = (index << 1) | static_cast<unsigned>(bitAt(start + bit));
        }
        if (!mnemonic.empty()) {
            mnemonic += ' ';
        }
        mnemonic += words[index];
    }
    sodium_memzero(hash, sizeof(hash));
    return mnemonic;
}

core::SecretBytes Bip39::MnemonicToEntropy(std::string_view mnemonic) {
    WipedString normalized(Nfkd(mnemonic));
    // The words are views into normalized, which therefore has to live until the lookups are done.
    auto given = SplitWords(normalized.Text());
    if (given.size() < 12 || given.size() > 24 || given.size() % 3 != 0) {
        throw std::invalid_argument("A mnemonic has 12, 15, 18, 21 or 24 words, not " +
                                    std::to_string(given.size()));
    }
    const auto& words = EnglishWords();
    std::size_t totalBits = given.size() * 11;
    // One bit in 33 belongs to the checksum: 12 words carry 132 bits, of which 4 are checksum and
    // 128 are 16 bytes of entropy.
    std::size_t checksumBits = totalBits / 33;
    std::size_t entropyBytes = (totalBits - checksumBits) / 8;
    // Entropy and checksum bits, packed big-end first.
    core::SecretBytes bits((totalBits + 7) / 8);
    for (std::size_t w = 0; w < given.size(); ++w) {
        auto found = std::lower_bound(words.begin(), words.end(), given[w]);
        if (found == words.end() || *found != given[w]) {
            // The word itself may be part of a secret, so only its position is named.
            throw std::invalid_argument("Mnemonic word " + std::to_string(w + 1) +
                                        " is not in the word list");
        }
        auto index = static_cast<unsigned>(found - words.begin());
        for (std::size_t bit = 0; bit < 11; ++bit) {
            if ((index >> (10 - bit)) & 1) {
                // Each index is stored from its highest bit down. The top bit of the second word
                // lands at position 11, which is byte 1 with the mask 0x10.
                std::size_t position = w * 11 + bit;
                bits.Data()[position / 8] =
                    static_cast<std::uint8_t>(bits.Data()[position / 8] | (0x80 >> (position % 8)));
            }
        }
    }
    core::SecretBytes entropy(bits.View().first(entropyBytes));
    core::Sodium::EnsureInitialized();
    std::uint8_t hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, entropy.Data(), entropy.Size());
    bool checksumMatches = true;
    for (std::size_t bit = 0; bit < checksumBits; ++bit) {
        // The checksum bits follow directly after the entropy. With 12 words there are only 4 of
        // them, so about one in 16 random choices of listed words still passes.
        std::size_t position = entropyBytes * 8 + bit;
        int expected = (hash[bit / 8] >> (7 - bit % 8)) & 1;
        int actual = (bits.Data()[position / 8] >> (7 - position % 8)) & 1;
        checksumMatches = checksumMatches && expected == actual;
    }
    // The wipe comes before the throw, so a mismatch clears the hash as well.
    sodium_memzero(hash, sizeof(hash));
    if (!checksumMatches) {
        throw std::invalid_argument("Mnemonic checksum does not match");
    }
    return entropy;
}

bool Bip39::IsValid(std::string_view mnemonic) {
    // Only std::invalid_argument stands for a bad mnemonic. The std::logic_error of a damaged word
    // list is its base class, so it is not caught here and reaches the caller.
    try {
        MnemonicToEntropy(mnemonic);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

core::SecretBytes Bip39::ToSeed(std::string_view mnemonic, std::string_view passphrase) {
    WipedString password(Nfkd(mnemonic));
    // The fixed prefix is part of BIP-39, so an empty passphrase still gives the salt "mnemonic".
    WipedString salt("mnemonic" + Nfkd(passphrase));
    core::SecretBytes seed(64);
    // The password is the whole normalised text, spaces included, so the same words with different
    // spacing give another seed. OpenSSL reports success as 1.
    if (PKCS5_PBKDF2_HMAC(password.Text().data(), static_cast<int>(password.Text().size()),
                          reinterpret_cast<const unsigned char*>(salt.Text().data()),
                          static_cast<int>(salt.Text().size()), 2048, EVP_sha512(),
                          static_cast<int>(seed.Size()), seed.Data()) != 1) {
        throw std::runtime_error("PBKDF2-HMAC-SHA512 failed");
    }
    return seed;
}

}  // namespace zorveksdk::crypto
