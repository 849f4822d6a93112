/*
 * Checks the conversions between wire text and in-memory values without starting a server: form
 * bodies, token amounts, key addresses and transaction bytes. Tables pair an input with its
 * expected result, where input that cannot be converted yields an empty result instead of a nearby
 * value. Accepted values are also sent through the opposite conversion to show that nothing is
 * lost. The tests share no state, so each can run alone.
 */
#include "localnet/ChainAddress.h"
#include "localnet/FormData.h"
#include "localnet/NodeTransaction.h"
#include "localnet/TokenAmount.h"

#include <gtest/gtest.h>

#include <sodium.h>

namespace Brisko::Localnet {
namespace {

TEST(FormData, ParsesFieldsInOrderAndRefusesBrokenEscapes) {
    struct Case {
        std::string body;
        bool ok;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // Empty pieces between separators are skipped, a name without "=" gets an empty value, and
    // only the first "=" splits. A plus is a space while %2b is a plus. One bad escape, in a name
    // or a value, refuses the whole form.
    const Case cases[] = {
        {"", true, {}},
        {"get=35", true, {{"get", "35"}}},
        {"hash=ab&get=525", true, {{"hash", "ab"}, {"get", "525"}}},
        {"a=1+2&b=%41%62%2b%26%3D", true, {{"a", "1 2"}, {"b", "Ab+&="}}},
        {"flag&x=", true, {{"flag", ""}, {"x", ""}}},
        {"&&a=1&&", true, {{"a", "1"}}},
        {"a=b=c", true, {{"a", "b=c"}}},
        {"a=%", false, {}},
        {"a=%4", false, {}},
        {"a=%G0", false, {}},
        {"%zz=1", false, {}},
    };
    for (const Case& c : cases) {
        auto form = FormData::Parse(c.body);
        ASSERT_EQ(form.has_value(), c.ok) << c.body;
        if (form) {
            EXPECT_EQ(form->Fields(), c.fields) << c.body;
        }
    }
    std::string many;
    // The <= makes MaxFields + 1 fields, one over the limit. The final "&" adds none, as empty
    // pieces do not count.
    for (size_t i = 0; i <= FormData::MaxFields; ++i) {
        many += "f" + std::to_string(i) + "=1&";
    }
    EXPECT_FALSE(FormData::Parse(many)) << "too many fields";

    auto form = FormData::Parse("get=1&get=2");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Value("get"), "1") << "the first of repeated fields counts";
    // A missing field and an empty one both read as "", so Has is what tells them apart.
    EXPECT_EQ(form->Value("missing"), "");
    EXPECT_FALSE(form->Has("missing"));

    // These values hold the characters that have a meaning in a form, plus one outside ASCII; each
    // must be escaped to come back unchanged.
    const std::vector<std::pair<std::string, std::string>> fields = {{"username", "a+b@x.com"},
                                                                     {"password", "p &=%ü"}};
    auto round = FormData::Parse(FormData::Encode(fields));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->Fields(), fields);
}

TEST(TokenAmount, ParsesAndFormatsExactly) {
    struct Case {
        std::string text;
        std::int64_t precision;
        std::optional<std::int64_t> units;
    };
    // Units are the number times ten to the precision, so "2.5" at 6 is 2,500,000. A digit too
    // many is refused, not rounded: 0.0001 does not fit three places. The largest amount at 8
    // places is INT64_MAX, and one unit more overflows. Signs, exponents and a dot without digits
    // on both sides are refused.
    const Case cases[] = {
        {"166", 8, 16'600'000'000},
        {"2.5", 6, 2'500'000},
        {"0.001", 3, 1},
        {"0.0001", 3, std::nullopt},
        {"92233720368.54775807", 8, INT64_MAX},
        {"92233720368.54775808", 8, std::nullopt},
        {"-1", 8, std::nullopt},
        {"1.", 8, std::nullopt},
        {".5", 8, std::nullopt},
        {"1e3", 8, std::nullopt},
        {"", 8, std::nullopt},
        {"12", 0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenAmount::Parse(c.text, c.precision), c.units) << c.text;
    }
    // Format writes all the decimal places, zeros included, and leaves out the dot at precision 0.
    EXPECT_EQ(TokenAmount::Format(16'600'000'000, 8), "166.00000000");
    EXPECT_EQ(TokenAmount::Format(1, 3), "0.001");
    EXPECT_EQ(TokenAmount::Format(7, 0), "7");
    // 166.99999999 gives 166: the fraction is cut off, never rounded up.
    EXPECT_EQ(TokenAmount::WholeTokens(16'699'999'999, 8), 166);
    // The second argument is the precision of the amount, the third the one wanted. 525,000,000 at
    // 8 places is 5.25, which is 5,250 at 3 places.
    EXPECT_EQ(TokenAmount::Scaled(5'250, 3, 3), 5'250);
    EXPECT_EQ(TokenAmount::Scaled(525'000'000, 8, 3), 5'250);
    EXPECT_EQ(TokenAmount::Scaled(5, 0, 3), 5'000);
}

TEST(ChainAddress, EncodesAndDecodesThirtyTwoByteKeys) {
    PublicKey zero{};
    const std::string address = ChainAddress::FromPublicKey(zero);
    // Prefix "zrv" and separator make 4 characters, 256 bits in groups of five make 52, and the
    // checksum makes 6: 62 in all.
    EXPECT_EQ(address.size(), 62u);
    EXPECT_EQ(address.substr(0, 4), "zrv1");
    EXPECT_EQ(ChainAddress::Decode(address), zero);

    PublicKey key{};
    // Every byte differs (1, 8, 15 up to 218), so a swapped or dropped byte would show, which the
    // all-zero key cannot reveal.
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    std::string text = ChainAddress::FromPublicKey(key);
    EXPECT_EQ(ChainAddress::Decode(text), key);
    std::string upper = text;
    // Bech32 allows text entirely in upper case; Canonical brings it back to the lower-case form,
    // so one key has one spelling.
    for (char& c : upper) {
        c = static_cast<char>(toupper(c));
    }
    EXPECT_EQ(ChainAddress::Canonical(upper), text);

    std::string mixed = text;
    // One capital among small letters makes the case mixed, which bech32 forbids. This needs a
    // letter at that position, as a digit would stay the same.
    mixed[10] = static_cast<char>(toupper(mixed[10]));
    std::string flipped = text;
    // Picks a character that differs from the present one whatever it is, so the checksum cannot
    // match.
    flipped[20] = flipped[20] == 'q' ? 'p' : 'q';
    // BIP-173 valid test vector of another prefix: decodes as bech32 but is not a zrv key.
    const std::string refused[] = {mixed,
                                   flipped,
                                   text.substr(0, 61),
                                   text + "q",
                                   "",
                                   "zrv1",
                                   "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4",
                                   "zrv1" + std::string(58, 'b')};
    for (const std::string& bad : refused) {
        EXPECT_FALSE(ChainAddress::Decode(bad)) << bad;
    }
}

// The canonical bytes, spelled out for a small transaction.
TEST(NodeTransaction, CanonicalBytesFollowTheDocumentedLayout) {
    NodeTransaction tx;
    tx.nonce = 7;
    tx.sender.fill(0x11);
    NodeContract contract;
    contract.receiver.fill(0x22);
    // Two different bytes, so a wrong byte order would change the result.
    contract.amount = 0x0102;
    contract.kda = "ZRV";
    tx.contracts.push_back(contract);
    tx.data = {Bytes{'h', 'i'}};
    tx.kAppFee = 5;
    tx.kdaFeeToken = "ZRV";
    tx.kdaFeeAmount = 5;

    Bytes expected;
    // Big-endian: the highest byte goes first, so 7 becomes 00 00 00 07. The cast keeps the low
    // eight bits of each shift.
    auto u32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) {
            expected.push_back(static_cast<std::uint8_t>(v >> s));
        }
    };
    auto u64 = [&](std::uint64_t v) {
        for (int s = 56; s >= 0; s -= 8) {
            expected.push_back(static_cast<std::uint8_t>(v >> s));
        }
    };
    // The length comes before the text, so "ZRV" is 00 00 00 03 and three letters, and
    // neighbouring strings cannot run together.
    auto str = [&](std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        expected.insert(expected.end(), s.begin(), s.end());
    };
    // The order below is the layout itself. Fields that the test never set, such as the permission
    // and bandwidthFee, still take their place as zeros.
    u32(1);                  // version
    str("zorvek-localnet");  // chain id
    u64(7);                  // nonce
    expected.insert(expected.end(), 32, 0x11);
    u32(0);  // permission
    u32(1);  // one contract
    u32(0);  // transfer
    expected.insert(expected.end(), 32, 0x22);
    u64(0x0102);
    str("ZRV");
    u32(1);  // one data entry
    str("hi");
    u64(5);  // kAppFee
    u64(0);  // bandwidthFee
    str("ZRV");
    u64(5);
    EXPECT_EQ(tx.CanonicalBytes(), expected);

    // The digest is computed here from the expected bytes, so Hash is not merely compared with
    // itself.
    Bytes digest(crypto_hash_sha256_BYTES);
    crypto_hash_sha256(digest.data(), expected.data(), expected.size());
    EXPECT_EQ(tx.Hash(), ChainReply::Hex(digest));

    // Signatures are not part of what is hashed, and the JSON form reads back to the same bytes.
    tx.signatures.push_back(Bytes(64, 0));
    std::string error;
    auto back = NodeTransaction::FromJson(tx.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->CanonicalBytes(), expected);
    // The signature travels in the JSON even though the canonical bytes leave it out.
    EXPECT_EQ(back->signatures.size(), 1u);
}

}  // namespace
}  // namespace Brisko::Localnet
