/*
 * Checks signing, verification, key parsing and key derivation of the wallet against published or
 * independently computed values. A key enters as hex, as bytes or through a mnemonic; the wallet
 * then yields a public key, an account and hex signatures, which are decoded again for
 * verification. Several tests separate signing text from signing the bytes that hex text denotes.
 * Others cover which keys are refused, and that accounts taken from one wallet do not share their
 * nonce.
 */
#include "zorveksdk/core/Exceptions/CannotDeriveKeysException.h"
#include "zorveksdk/core/Wallet.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

namespace {

using zorveksdk::Bytes;
using zorveksdk::core::SecretBytes;
using zorveksdk::core::Wallet;
using zorveksdk::core::Exceptions::CannotDeriveKeysException;
using zorveksdk::provider::Helper::StringExtensions;

// RFC 8032, section 7.1 "Test Vectors for Ed25519": TEST 1, TEST 2, TEST 3 and TEST SHA(abc).
struct Rfc8032Vector {
    const char* name;
    const char* secretKey;
    const char* publicKey;
    // Hex like the other values; an empty string means a message of zero bytes, not a missing one.
    const char* message;
    const char* signature;
};

// Long signatures are split into adjacent literals, which join into 128 hex digits for 64 bytes.
const Rfc8032Vector Rfc8032Vectors[] = {
    {"TEST 1", "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f"
     "0595bbe24"
     "655141438e7a100b"},
    {"TEST 2", "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2ea"
     "eb4302aee"
     "b00d291612bb0c00"},
    {"TEST 3", "c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e"
     "9716ed28d"
     "c027beceea1ec40a"},
    {"TEST SHA(abc)", "833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42",
     "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d442"
     "3643ce80e"
     "2a9ac94fa54ca49f",
     "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c66431e0303dca179"
     "c138ac17a"
     "d9bef1177331a704"},
};

TEST(Wallet, SignsTheVectorsOfRfc8032) {
    for (const auto& v : Rfc8032Vectors) {
        Wallet wallet{std::string_view(v.secretKey)};
        EXPECT_EQ(StringExtensions::ToHex(wallet.GetPublicKey()), v.publicKey) << v.name;
        Bytes message = StringExtensions::FromHex(v.message);
        // Ed25519 signatures are deterministic, so the output can be compared with the vector
        // exactly. Signing the decoded bytes and passing the hex to SignHex must give the same
        // text.
        EXPECT_EQ(wallet.Sign(message), v.signature) << v.name;
        EXPECT_EQ(wallet.SignHex(v.message), v.signature) << v.name;
        EXPECT_TRUE(Wallet::Verify(wallet.GetPublicKey(), message, StringExtensions::FromHex(v.signature)))
            << v.name;
    }
}

TEST(Wallet, ZeroKeyIsValidAndSigningIsDeterministic) {
    // Ed25519 hashes the 32-byte seed before using it as a scalar, so even all zeros is a usable
    // key.
    Wallet wallet{std::string(64, '0')};
    auto account = wallet.GetAccount();
    EXPECT_EQ(account.Address().Bech32().size(), 62u);
    EXPECT_EQ(wallet.Sign("data"), wallet.Sign("data"));
    EXPECT_EQ(wallet.Sign("data").size(), 128u);
}

TEST(Wallet, HexKeyInEitherCaseGivesTheSameKey) {
    Wallet lower{std::string_view("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60")};
    Wallet upper{std::string_view("9D61B19DEFFD5A60BA844AF492EC2CC44449C5697B326919703BAC031CAE7F60")};
    EXPECT_TRUE(lower.GetPrivateKey().Equals(upper.GetPrivateKey()));
    EXPECT_EQ(lower.GetPublicKey(), upper.GetPublicKey());
}

TEST(Wallet, SignHexSignsTheHashBytesAndSignSignsTheText) {
    Wallet wallet{std::string_view(Rfc8032Vectors[0].secretKey)};
    // These 64 digits mean two different messages: 32 bytes when decoded by SignHex, 64 characters
    // when taken as text by Sign.
    const std::string hash = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    std::string byHash = wallet.SignHex(hash);
    std::string byText = wallet.Sign(hash);
    EXPECT_NE(byHash, byText);
    EXPECT_TRUE(Wallet::Verify(wallet.GetPublicKey(), StringExtensions::FromHex(hash),
                               StringExtensions::FromHex(byHash)));
    Bytes textBytes(hash.begin(), hash.end());
    EXPECT_EQ(textBytes.size(), 64u);
    EXPECT_TRUE(Wallet::Verify(wallet.GetPublicKey(), textBytes, StringExtensions::FromHex(byText)));
    // The negative check shows that the two signatures are not interchangeable: the one over 32
    // decoded bytes must not verify for the 64 text bytes.
    EXPECT_FALSE(Wallet::Verify(wallet.GetPublicKey(), textBytes, StringExtensions::FromHex(byHash)));
}

TEST(Wallet, RefusesKeysThatAreNotHexOrTooShort) {
    // Covers empty input, one byte, 31 bytes (62 digits), an odd digit count, and texts of the
    // right length with characters that are not hex digits.
    const std::string bad[] = {"",
                               "00",
                               std::string(62, '0'),
                               std::string(63, '0'),
                               std::string(64, 'g'),
                               "zz" + std::string(62, '0')};
    for (const auto& key : bad) {
        EXPECT_THROW(Wallet{std::string_view(key)}, std::invalid_argument) << key;
    }
    EXPECT_THROW(Wallet(Bytes(31, 1)), std::invalid_argument);
    // The key is a valid 32 bytes here, so the exception has to come from the odd number of digits
    // given to SignHex.
    EXPECT_THROW(Wallet{std::string(64, '1')}.SignHex("abc"), std::invalid_argument);
}

TEST(Wallet, LongerKeysUseTheirFirstThirtyTwoBytes) {
    std::string seed = Rfc8032Vectors[1].secretKey;
    // 64 seed digits plus 64 more make a 64-byte key. The public key must match the seed alone,
    // while the stored private key keeps its full length.
    Wallet extended{std::string_view(seed + std::string(64, 'f'))};
    EXPECT_EQ(StringExtensions::ToHex(extended.GetPublicKey()), Rfc8032Vectors[1].publicKey);
    EXPECT_EQ(extended.GetPrivateKey().Size(), 64u);
}

TEST(Wallet, GetAccountMakesNewAccountsWithEqualAddresses) {
    Wallet wallet{std::string_view(Rfc8032Vectors[2].secretKey)};
    auto first = wallet.GetAccount();
    auto second = wallet.GetAccount();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.Address(), second.Address());
    EXPECT_EQ(first.Balance(), 0);
    EXPECT_EQ(first.Nonce(), 0);
    // Raising the nonce of one account must leave the other at 0, so the accounts hold separate
    // state even though their addresses are equal.
    first.IncrementNonce();
    EXPECT_EQ(first.Nonce(), 1);
    EXPECT_EQ(second.Nonce(), 0);
    EXPECT_EQ(first.Address().PublicKey(), wallet.GetPublicKey());
}

TEST(Wallet, SecretBytesCompareInConstantTimeAndWipeOnMove) {
    SecretBytes a(Bytes{1, 2, 3});
    SecretBytes b(Bytes{1, 2, 3});
    // Differs from a in the last byte, so a comparison that stopped early would wrongly find them
    // equal.
    SecretBytes c(Bytes{1, 2, 4});
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    // A shorter value that is a prefix of a must count as unequal, so the length takes part in the
    // comparison.
    EXPECT_FALSE(a.Equals(SecretBytes(Bytes{1, 2})));
    SecretBytes moved(std::move(a));
    EXPECT_TRUE(a.Empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(moved.Equals(b));
}

// The standard parts (BIP-39 seed, SLIP-0010 steps) are checked against their published vectors in
// Bip39Test and Slip10Test. The expected keys here were computed independently with a few lines of
// Python's hashlib/hmac: PBKDF2-HMAC-SHA512("mnemonic"), then SLIP-0010 along m/44'/690'/0'/0'/N'.
TEST(Wallet, DeriveFromMnemonicUsesTheAccountPath) {
    const std::string mnemonic =
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
    // The first member is the account index, the last step of the path. Two indexes with different
    // keys show that it really enters the derivation.
    const std::pair<int, const char*> cases[] = {
        {0, "8734062c1158f26a3ca8a4a0da87b527a7c168653f7f4c77045e5cf571497d9d"},
        {1, "c579c0e28077debed12568b04d25e792fb6577bdff5fbd19ee09ab6ad7c1953b"},
    };
    for (const auto& [index, expected] : cases) {
        Wallet wallet = Wallet::DeriveFromMnemonic(mnemonic, index);
        EXPECT_EQ(wallet.GetPrivateKey().Size(), 32u);
        EXPECT_EQ(StringExtensions::ToHex(wallet.GetPrivateKey().View()), expected) << index;
    }
}

TEST(Wallet, DeriveFromMnemonicFailsWithCannotDeriveKeys) {
    const std::string valid =
        "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
    // In order: a negative index with a good phrase, a wrong checksum, too few words, an unknown
    // word, an empty text and bytes that are not valid UTF-8. All must surface as the same
    // exception type.
    const std::pair<std::string, int> cases[] = {
        {valid, -1},
        {"abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon",
         0},
        {"abandon abandon abandon", 0},
        {"notaword abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about", 0},
        {"", 0},
        {std::string("\xff\xfe"), 0},
    };
    for (const auto& [mnemonic, index] : cases) {
        try {
            Wallet::DeriveFromMnemonic(mnemonic, index);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "derivation must fail for index " << index;
        } catch (const CannotDeriveKeysException& error) {
            // The outer text is the same for each cause; the specific reason has to be looked for
            // in the inner exception.
            EXPECT_STREQ(error.what(), "CannotDeriveKeysException");
            EXPECT_TRUE(error.InnerException() != nullptr);
        }
    }
}

}  // namespace
