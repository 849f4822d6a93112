/*
 * Builds addresses from raw bytes, hex and Bech32 text and checks that the routes agree on the
 * same key, text and hash. A key counting from 00 to 1F and an all-zero key serve as shared
 * fixtures, so a result of one route can be compared with that of another. Refusals are compared
 * by their full message, which repeats the input. The last tests cover what the address does not
 * insist on, such as prefix or key length, and how it serialises.
 */
#include "zorveksdk/core/Address.h"
#include "zorveksdk/core/Exceptions/CannotCreateAddressException.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

using zorveksdk::Bytes;
using zorveksdk::core::Address;
using zorveksdk::core::Exceptions::CannotCreateAddressException;

// The character q stands for the 5-bit value 0, so a zero key is a run of q followed by the six
// checksum characters wy9zaw.
const std::string ZeroBech32 = "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw";
// Bytes 00 01 02 regroup into the 5-bit values 0, 0, 0, 16, 4, which are the letters qqqsy after
// the separator.
const std::string CountingBech32 = "zrv1qqqsyqcyq5rqwzqfpg9scrgwpugpzysnzs23v9ccrydpk8qarc0s8swqah";
// Upper case on purpose: Hex() is expected to answer in this form whatever the case of the input.
const std::string CountingHex = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";

// Turns the outcome into text so one comparison checks both that the call threw and what it said.
// An exception of another type passes through and fails the test.
std::string ExpectCannotCreate(const std::string& input) {
    try {
        Address::From(input);
    } catch (const CannotCreateAddressException& error) {
        return error.what();
    }
    return "no error";
}

TEST(Address, FromBytesGivesSixtyTwoCharacters) {
    Bytes key(32);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i);
    }
    Address address = Address::FromBytes(key);
    EXPECT_EQ(address.Bech32(), CountingBech32);
    // 32 bytes are 256 bits, which need 52 five-bit values; with "zrv", the separator and six
    // checksum characters that makes 3 + 1 + 52 + 6 = 62.
    EXPECT_EQ(address.Bech32().size(), 62u);
    EXPECT_EQ(address.Bech32().substr(0, 4), "zrv1");
    EXPECT_EQ(address.Hex(), CountingHex);
    EXPECT_EQ(address.PublicKey(), key);
    EXPECT_EQ(address.ToString(), CountingBech32);
}

TEST(Address, ZeroIsThirtyTwoZeroBytes) {
    Address zero = Address::Zero();
    EXPECT_EQ(zero.Bech32(), ZeroBech32);
    EXPECT_EQ(zero.Hex(), std::string(64, '0'));
}

TEST(Address, ReadsHexAndBech32InEitherCase) {
    struct Case {
        std::string input;
        std::string bech32;
        std::string hex;
    };
    std::string lowerHex = CountingHex;
    for (char& c : lowerHex) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string upperBech32 = CountingBech32;
    for (char& c : upperBech32) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const Case cases[] = {
        {CountingHex, CountingBech32, CountingHex},
        {lowerHex, CountingBech32, CountingHex},
        {CountingBech32, CountingBech32, CountingHex},
        {upperBech32, CountingBech32, CountingHex},
    };
    for (const auto& c : cases) {
        Address address = Address::From(c.input);
        EXPECT_EQ(address.Bech32(), c.bech32) << c.input;
        EXPECT_EQ(address.Hex(), c.hex) << c.input;
    }
    EXPECT_EQ(Address::FromBech32(upperBech32).Bech32(), CountingBech32);
}

TEST(Address, RefusesWhatIsNeitherHexNorBech32) {
    std::string changed = CountingBech32;
    // Index 10 holds c, which becomes q. The conditional guarantees a different character that is
    // still in the alphabet, so the checksum is what must catch it.
    changed[10] = changed[10] == 'q' ? 'p' : 'q';
    std::string mixed = CountingBech32;
    // Index 5 is a lower-case q, so this one letter makes the text mixed case, which Bech32
    // forbids.
    mixed[5] = 'Q';
    const std::string inputs[] = {
        "", "hello", changed, mixed, "zz" + std::string(62, '0'), CountingHex + "0"};
    for (const auto& input : inputs) {
        EXPECT_EQ(ExpectCannotCreate(input), "Cannot create address from " + input);
    }
    EXPECT_THROW(Address::FromHex("abc"), CannotCreateAddressException);
    EXPECT_THROW(Address::FromHex("zz"), CannotCreateAddressException);
    EXPECT_THROW(Address::FromBech32(changed), CannotCreateAddressException);
}

TEST(Address, KeepsAnyPrefixAndAnyHexLength) {
    // BIP-173's valid vector with prefix "abcdef": the prefix is not compared with "zrv".
    Address other = Address::FromBech32("abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw");
    // The data part holds the values 0 to 31 once each: 32 times 5 bits is 160 bits, exactly 20
    // bytes with no padding.
    EXPECT_EQ(other.Hex(), "00443214C74254B635CF84653A56D7C675BE77DF");
    Address shortKey = Address::FromHex("0aff");
    EXPECT_EQ(shortKey.Hex(), "0AFF");
    EXPECT_EQ(Address::FromBech32(shortKey.Bech32()).Hex(), "0AFF");
}

TEST(Address, EqualityIgnoresTheCaseOfHex) {
    std::string lowerHex = CountingHex;
    for (char& c : lowerHex) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    Address a = Address::FromHex(CountingHex);
    Address b = Address::FromHex(lowerHex);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == Address::Zero());
    // Equal elements must have equal hashes for the set to merge them, so a and b take one place
    // and the zero address the other.
    std::unordered_set<Address> set{a, b, Address::Zero()};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Address, WritesItsValueAsAnUnnamedKeyValuePair) {
    EXPECT_EQ(Address::Zero().ToJson(), R"({"key":"","value":")" + ZeroBech32 + R"("})");
    EXPECT_EQ(Address::Zero().Type().BinaryType(), "Address");
    EXPECT_EQ(&Address::Zero().ValueOf<Address>() != nullptr, true);
}

}  // namespace
