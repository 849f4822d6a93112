/*
 * Checks Utf8::Decode on sound and broken bytes, and Utf8::Encode on code points it can and cannot
 * express. In the table, broken input costs one U+FFFD for each bad byte, and the sound characters
 * around it survive.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct DecodeCase {
    const char* name;
    // Strings with a length rather than C strings, since one case holds a zero byte in the middle.
    std::string bytes;
    std::u32string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplaces) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"ascii", "Brisko", U"Brisko"},
                      DecodeCase{"two bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                      DecodeCase{"three bytes", "\xE2\x82\xAC", U"\u20AC"},
                      DecodeCase{"four bytes", "\xF0\x9F\x92\x8E", U"\U0001F48E"},
                      DecodeCase{"stray continuation",
                                 "a\x80"
                                 "b",
                                 U"a\uFFFDb"},
                      DecodeCase{"truncated at end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
                      DecodeCase{"lead then ascii",
                                 "\xC3"
                                 "A",
                                 U"\uFFFDA"},
                      DecodeCase{"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      DecodeCase{"overlong three", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"past max", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"invalid lead", "\xFF\xFE", U"\uFFFD\uFFFD"},
                      DecodeCase{"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)}),
    [](const ::testing::TestParamInfo<DecodeCase>& p) {
        // GoogleTest allows no spaces in test names, so "two bytes" becomes "two_bytes".
        std::string n = p.param.name;
        for (char& c : n) {
            // The cast matters because isalnum is undefined for negative values other than EOF.
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return n;
    });

TEST(Utf8Test, EncodeRoundTripsAndReplacesInvalidCodePoints) {
    // One character for each encoded length, from one byte to four.
    const std::u32string text = U"a\u00E9\u20AC\U0001F48E";
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
    // A lone surrogate here, and one past the highest code point below, both become the three
    // bytes of U+FFFD.
    EXPECT_EQ(Utf8::Encode(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Encode(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace Engine
