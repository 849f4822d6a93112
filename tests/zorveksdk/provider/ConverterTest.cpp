/*
 * Pins down the conversions between bytes and hex, base64 and big integers, and the bounds of
 * slicing. Converter writes hex in upper case and StringExtensions in lower case, while both read
 * either case. The integer tests run the same values through both byte orders and through signed
 * and unsigned reading.
 */
#include "zorveksdk/provider/Helper/BytesExtensions.h"
#include "zorveksdk/provider/Helper/Converter.h"
#include "zorveksdk/provider/Helper/StringExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zorveksdk::Bytes;
using namespace zorveksdk::provider::Helper;

TEST(Converter, HexBothWays) {
    EXPECT_EQ(Converter::FromHexString("0aFF"), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(Converter::ToHexString(Bytes{0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(StringExtensions::ToHex(Bytes{0x0A, 0xFF}), "0aff");
    EXPECT_EQ(StringExtensions::FromHex("0AfF"), (Bytes{0x0A, 0xFF}));
    // Empty text is valid hex for zero bytes and is not an error.
    EXPECT_EQ(Converter::FromHexString(""), Bytes{});
    // Given text, ToHexString encodes its characters and does not parse it as hex: 'a' is 0x61.
    EXPECT_EQ(Converter::ToHexString(std::string_view("abc")), "616263");
    EXPECT_EQ(Converter::ToBase64String("abc"), "YWJj");
    EXPECT_EQ(Converter::ToBase64String(""), "");
}

TEST(Converter, RefusesTextThatIsNotHex) {
    // Odd lengths, blanks and a "0x" prefix are refused. The 0xff bytes are negative where char is
    // signed, so a digit lookup must not use them as an index unconverted.
    for (const char* text : {"0", "abc", "0g", "zz", " 0a", "0a ", "0x0a", "\xff\xff"}) {
        EXPECT_THROW(Converter::FromHexString(text), std::invalid_argument) << text;
        EXPECT_FALSE(Converter::IsHex(text)) << text;
    }
    // The explicit length keeps the NUL in the text. With two characters the length is even, so
    // the digit check has to catch it.
    EXPECT_THROW(Converter::FromHexString(std::string("0\0", 2)), std::invalid_argument);
}

TEST(Converter, BigIntegersFromAndToBytes) {
    struct Case {
        Bytes bigEndian;
        bool isUnsigned;
        const char* value;
    };
    const Case cases[] = {
        {{0x01, 0x00}, false, "256"},
        {{0xFF}, false, "-1"},
        {{0xFF}, true, "255"},
        {{0x80, 0x00}, false, "-32768"},
        {{0x00, 0x80}, false, "128"},
        {{}, false, "0"},
        {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11}, true, "335812727670730321937"},
    };
    // Without the unsigned flag the top bit of the first byte is the sign: 0xFF is -1, or 255 when
    // unsigned, and a 0x00 in front keeps 0x0080 at 128.
    for (const auto& c : cases) {
        EXPECT_EQ(Converter::ToBigInteger(c.bigEndian, c.isUnsigned, true).ToString(), c.value);
        // Reversed bytes read as little-endian must give the same number.
        Bytes littleEndian(c.bigEndian.rbegin(), c.bigEndian.rend());
        EXPECT_EQ(Converter::ToBigInteger(littleEndian, c.isUnsigned, false).ToString(), c.value);
    }
    // The flags are isUnsigned, then big-endian. Signed output is the shortest that keeps the
    // sign: 128 needs a leading 0x00, and -129 needs 0xFF before 0x7F, which alone would read as
    // 127.
    EXPECT_EQ(Converter::FromBigInteger(BigInteger::Parse("128"), false, true), (Bytes{0x00, 0x80}));
    EXPECT_EQ(Converter::FromBigInteger(BigInteger::Parse("128"), true, true), (Bytes{0x80}));
    EXPECT_EQ(Converter::FromBigInteger(BigInteger::Parse("128"), false, false), (Bytes{0x80, 0x00}));
    EXPECT_EQ(Converter::FromBigInteger(BigInteger::Parse("-1"), false, true), (Bytes{0xFF}));
    EXPECT_EQ(Converter::FromBigInteger(BigInteger::Parse("-129"), false, true), (Bytes{0xFF, 0x7F}));
    EXPECT_EQ(Converter::FromBigInteger(BigInteger::Parse("-128"), false, true), (Bytes{0x80}));
    EXPECT_EQ(Converter::FromBigInteger(BigInteger(0), true, true), (Bytes{0x00}));
    EXPECT_THROW(Converter::FromBigInteger(BigInteger(-5), true, true), std::invalid_argument);
    // The magnitude of this value does not fit in int64, so negating it before printing would
    // overflow.
    EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_THROW(BigInteger::Parse("12a"), std::invalid_argument);
    EXPECT_THROW(BigInteger::Parse("-"), std::invalid_argument);
}

TEST(BytesExtensions, SlicesCopies) {
    Bytes source(64);
    // Each byte holds its own index, so a slice shows where it was taken from.
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<std::uint8_t>(i);
    }
    Bytes tail = BytesExtensions::Slice(source, 32);
    ASSERT_EQ(tail.size(), 32u);
    EXPECT_EQ(tail.front(), 32);
    // The end index is exclusive. A start equal to the size gives an empty slice; one past it
    // throws.
    EXPECT_EQ(BytesExtensions::Slice(source, 2, 4), (Bytes{2, 3}));
    EXPECT_TRUE(BytesExtensions::Slice(source, 64).empty());
    EXPECT_THROW(BytesExtensions::Slice(source, 65), std::out_of_range);
    EXPECT_THROW(BytesExtensions::Slice(source, 10, 5), std::out_of_range);
    EXPECT_THROW(BytesExtensions::Slice(source, 0, 65), std::out_of_range);
}

}  // namespace
