/*
 * Holds secret decoding to the behaviour of the public hex converter, and checks that the
 * converter fills caller-owned memory only when the sizes match.
 */
#include "zorveksdk/core/SecretBytes.h"
#include "zorveksdk/provider/Helper/Converter.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

using zorveksdk::Bytes;
using zorveksdk::core::SecretBytes;
using zorveksdk::provider::Helper::Converter;

// A secret decodes exactly as public bytes do, and refuses the same texts.
TEST(SecretBytes, FromHexDecodesLikePublicBytes) {
    for (const char* text : {"", "00", "0aFF", "deadBEEF", "0123456789abcdefABCDEF"}) {
        EXPECT_TRUE(SecretBytes::FromHex(text).Equals(Converter::FromHexString(text))) << text;
    }
    for (const char* text : {"0", "abc", "0g", " 0a", "0x0a", "\xff\xff"}) {
        EXPECT_THROW(SecretBytes::FromHex(text), std::invalid_argument) << text;
    }
    // The explicit length keeps the zero byte in the text. Without it the string would end after
    // "0" and merely repeat the odd-length case.
    EXPECT_THROW(SecretBytes::FromHex(std::string("0\0", 2)), std::invalid_argument);
}

TEST(SecretBytes, DecodingIntoMemoryOfTheWrongSizeIsRefused) {
    // "0aff" gives two bytes and this array holds three, so the sizes differ; "0aff01" fills it
    // exactly.
    std::array<std::uint8_t, 3> out{};
    EXPECT_THROW(Converter::FromHexString("0aff", out), std::invalid_argument);
    Converter::FromHexString("0aff01", out);
    EXPECT_EQ(Bytes(out.begin(), out.end()), (Bytes{0x0A, 0xFF, 0x01}));
}

}  // namespace
