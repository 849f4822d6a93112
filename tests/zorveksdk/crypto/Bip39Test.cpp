/*
 * Checks the BIP-39 conversions between entropy, mnemonic and seed, and the word list on which
 * they depend. The vectors run in both directions, from entropy to words and back, while the seed
 * is derived from the words and a passphrase. Refusals are compared by message, with unknown words
 * reported by position instead of being quoted. The remaining tests cover Unicode normalisation,
 * the bytes of the English list, and the validator, which is fed deliberately damaged copies of
 * that list.
 */
#include "zorveksdk/crypto/Bip39.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using zorveksdk::crypto::Bip39;
using zorveksdk::provider::Helper::StringExtensions;

// BIP-39 English test vectors (trezor/python-mnemonic, vectors.json, the "english" list), all with
// the passphrase "TREZOR": entropy, mnemonic, seed.
struct Bip39Vector {
    const char* entropy;
    const char* mnemonic;
    const char* seed;
};

// Each word carries 11 bits. 16 bytes plus 4 checksum bits make 132 bits or 12 words; 32 bytes
// plus 8 make 264 bits or 24 words. For zero entropy the checksum bits are 0011, so the last word
// is number 3, "about", instead of "abandon".
const Bip39Vector Vectors[] = {
    {"00000000000000000000000000000000",
     "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about",
     "c55257c360c07c72029aebc1b53c05ed0362ada38ead3e3e9efa3708e53495531f09a6987599d18264c1e1c92f2cf141630c7a3"
     "c4ab7c81b2f"
     "001698e7463b04"},
    {"7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f",
     "legal winner thank year wave sausage worth useful legal winner thank yellow",
     "2e8905819b8723fe2c1d161860e5ee1830318dbf49a83bd451cfb8440c28bd6fa457fe1296106559a3c80937a1c1069be3a3a5b"
     "d381ee626"
     "0e8d9739fce1f607"},
    {"ffffffffffffffffffffffffffffffff", "zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo wrong",
     "ac27495480225222079d7be181583751e86f571027b0497b5b5d11218e0a8a13332572917f0f8e5a589620c6f15b11c61dee327"
     "651a14c34"
     "e18231052e48c069"},
    {"0000000000000000000000000000000000000000000000000000000000000000",
     "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
     "abandon abandon "
     "abandon abandon abandon abandon abandon abandon abandon abandon abandon art",
     "bda85446c68413707090a52022edd26a1c9462295029f2e60cd7c4f2bbd3097170af7a4d73245cafa9c3cca8d561a7c3de6f5d4"
     "a10be8ed2"
     "a5e608d68f92fcc8"},
    {"7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f",
     "legal winner thank year wave sausage worth useful legal winner thank year wave sausage worth useful "
     "legal winner "
     "thank year wave sausage worth title",
     "bc09fca1804f7e69da93c2f2028eb238c227f2e9dda30cd63699232578480a4021b146ad717fbb7e451ce9eb835f43620bf5c51"
     "4db0f8add"
     "49f5d121449d3e87"},
    {"8080808080808080808080808080808080808080808080808080808080808080",
     "letter advice cage absurd amount doctor acoustic avoid letter advice cage absurd amount doctor "
     "acoustic avoid "
     "letter advice cage absurd amount doctor acoustic bless",
     "c0c519bd0e91a2ed54357d9d1ebef6f5af218a153624cf4f2da911a0ed8f7a09e2ef61af0aca007096df430022f7a2b6fb91661"
     "a95890970"
     "69720d015e4e982f"},
    {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
     "zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo vote",
     "dd48c104698c30cfe2b6142103248622fb7bb0ff692eebb00089b32d22484e1613912f0a5b694407be899ffd31ed3992c456cdf"
     "60f5d4564"
     "b8ba3f05a69890ad"},
    {"9e885d952ad362caeb4efe34a8e91bd2",
     "ozone drill grab fiber curtain grace pudding thank cruise elder eight picnic",
     "274ddc525802f7c828d8ef7ddbcdc5304e87ac3535913611fbbfa986d0c9e5476c91689f9c8a54fd55bd38606aa6a8595ad213d"
     "4c9c9f9ac"
     "a3fb217069a41028"},
    {"f585c11aec520db57dd353c69554b21a89b20fb0650966fa0a9d6f74fd989d8f",
     "void come effort suffer camp survey warrior heavy shoot primary clutch crush open amazing screen "
     "patrol group "
     "space point ten exist slush involve unfold",
     "01f5bced59dec48e362f2c45b5de68b9fd6c92c6634f44d6d40aab69056506f0e35524a518034ddc1192e1dacd32c1ed3eaa3c3"
     "b131c88ed"
     "8e7e54c49a5d0998"},
};

TEST(Bip39, MatchesTheEnglishVectorsBothWays) {
    for (const auto& v : Vectors) {
        auto entropy = StringExtensions::FromHex(v.entropy);
        EXPECT_EQ(Bip39::EntropyToMnemonic(entropy), v.mnemonic);
        // The way back must recover the exact entropy, which also proves that the checksum bits
        // were removed from the end.
        EXPECT_EQ(StringExtensions::ToHex(Bip39::MnemonicToEntropy(v.mnemonic).View()), v.entropy);
        EXPECT_TRUE(Bip39::IsValid(v.mnemonic));
        // The seed depends on the passphrase as well as the words, so these values hold only with
        // "TREZOR".
        EXPECT_EQ(StringExtensions::ToHex(Bip39::ToSeed(v.mnemonic, "TREZOR").View()), v.seed) << v.mnemonic;
    }
}

TEST(Bip39, RefusesMnemonicsWithTheWrongCountWordOrChecksum) {
    struct Case {
        const char* mnemonic;
        const char* message;
    };
    // Words are split at single spaces, so a double space adds an empty word and 12 become 13, and
    // an empty text counts as one word. Matching is case-sensitive. In the first case the checksum
    // bits would be 0000 where 0011 is needed.
    const Case cases[] = {
        {"abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon",
         "Mnemonic checksum does not match"},
        {"abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon",
         "A mnemonic has 12, 15, 18, 21 or 24 words, not 11"},
        {"abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon secretword",
         "Mnemonic word 12 is not in the word list"},
        {"abandon  abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about",
         "A mnemonic has 12, 15, 18, 21 or 24 words, not 13"},
        {"Abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about",
         "Mnemonic word 1 is not in the word list"},
        {"", "A mnemonic has 12, 15, 18, 21 or 24 words, not 1"},
    };
    for (const auto& c : cases) {
        try {
            Bip39::MnemonicToEntropy(c.mnemonic);
            // Reached only if the mnemonic was accepted, which would otherwise go unnoticed
            // because the checks sit in the catch block.
            ADD_FAILURE() << c.mnemonic;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The same inputs must give a plain false here, with no exception reaching the caller.
        EXPECT_FALSE(Bip39::IsValid(c.mnemonic));
    }
    // C3 opens a two-byte UTF-8 sequence but 28 cannot continue it, so the text is malformed
    // before any word is looked up.
    EXPECT_THROW(Bip39::MnemonicToEntropy("\xc3\x28"), std::invalid_argument);
    // Entropy is 16 to 32 bytes in steps of 4; 15 and 33 lie just outside both ends.
    EXPECT_THROW(Bip39::EntropyToMnemonic(zorveksdk::Bytes(15)), std::invalid_argument);
    EXPECT_THROW(Bip39::EntropyToMnemonic(zorveksdk::Bytes(33)), std::invalid_argument);
}

TEST(Bip39, NormalisesToNfkd) {
    // U+00E9 (precomposed) becomes "e" followed by U+0301; the ligature U+FB01 becomes "fi".
    EXPECT_EQ(Bip39::Nfkd("\xc3\xa9"), "e\xcc\x81");
    // Only the compatibility forms split a ligature. Canonical decomposition (NFD) would pass the
    // accent case above but leave this character whole.
    EXPECT_EQ(Bip39::Nfkd("\xef\xac\x81"), "fi");
    // The same passphrase in both forms gives the same seed.
    const char* mnemonic = Vectors[0].mnemonic;
    // Without normalisation the two spellings would feed different bytes to the key derivation,
    // and a user could get another seed from the same visible passphrase.
    EXPECT_TRUE(Bip39::ToSeed(mnemonic, "\xc3\xa9").Equals(Bip39::ToSeed(mnemonic, "e\xcc\x81")));
}

// Hashes exactly the viewed bytes by passing the size, since a string_view need not end in a zero
// byte.
std::string Sha256Hex(std::string_view text) {
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return StringExtensions::ToHex(hash);
}

// The SHA-256 of english.txt as published with the BIP-39 word lists (bitcoin/bips, bip-0039).
constexpr const char* EnglishListSha256 = "2f5eed53a4727b4bf8880d8f3f199efc90e58503646d9ff8eff3a2ed3b24dbda";

TEST(Bip39, ShipsTheValidatedEnglishList) {
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so any
    // value from 0 up is good.
    ASSERT_GE(sodium_init(), 0);
    EXPECT_EQ(Sha256Hex(Bip39::EnglishWordListText()), EnglishListSha256);
    // Binary mode keeps line endings unchanged, so the comparison with the built-in text is byte
    // for byte. If the file cannot be opened, the text stays empty and the comparison fails.
    std::ifstream file(BRISKO_SOURCE_DIR "/data/bip39/english.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), Bip39::EnglishWordListText());
    const auto& words = Bip39::EnglishWords();
    // 2048 is 2 to the power 11, one word for each 11-bit index. The test stops here on a
    // mismatch, before front and back are read.
    ASSERT_EQ(words.size(), 2048u);
    EXPECT_EQ(words.front(), "abandon");
    EXPECT_EQ(words.back(), "zoo");
}

TEST(Bip39, WordListValidationNamesTheFault) {
    // A copy of the views, so the damage done below does not touch the shared list.
    std::vector<std::string_view> words = Bip39::EnglishWords();
    struct Case {
        std::function<void(std::vector<std::string_view>&)> damage;
        std::string message;
    };
    // Each change breaks one rule and keeps those checked before it. "abandonment" still sorts
    // between "abandon" and "able", so only the four-letter rule can catch it. After the swap
    // "access" follows "accident", and the message names the later word of the pair.
    const Case cases[] = {
        {[](auto& list) { list.pop_back(); }, "BIP-39 word list has 2047 words, not 2048"},
        {[](auto& list) { std::swap(list[10], list[11]); },
         "BIP-39 word list is not sorted and unique at \"access\""},
        {[](auto& list) { list[1] = "abandon"; }, "BIP-39 word list is not sorted and unique at \"abandon\""},
        {[](auto& list) { list[1] = "abandonment"; },
         "BIP-39 words \"abandon\" and \"abandonment\" share their first four letters"},
        {[](auto& list) { list[0] = "Aaa"; }, "BIP-39 word list entry 0 is not a lower-case word"},
    };
    for (const auto& c : cases) {
        // Starts from the intact list each time, so the damage of one case cannot cause the
        // message of the next.
        auto damaged = words;
        c.damage(damaged);
        try {
            Bip39::ValidateWordList(damaged);
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // The untouched list must pass, which shows that the failures above come from the damage and
    // not from a validator that refuses everything.
    EXPECT_NO_THROW(Bip39::ValidateWordList(words));
}

}  // namespace
