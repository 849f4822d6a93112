/*
 * Checks hex encoding, decoding and the two shape tests with tables of inputs. Output buffers are
 * filled with 0x55 beforehand, so a decode that writes nothing cannot pass for one that wrote the
 * right bytes or cleared them.
 */
#include "engine/base/Hex.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Engine {
namespace {

TEST(HexTest, EncodesLowerCaseAndDecodesEitherCase) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
        std::string upper;
    };
    const std::vector<Case> cases = {
        {{}, "", ""},
        {{0x00}, "00", "00"},
        {{0x0a, 0xff}, "0aff", "0AFF"},
        {{0xde, 0xad, 0xbe, 0xef, 0x01}, "deadbeef01", "DEADBEEF01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex::Encode(c.bytes), c.text);
        for (const std::string& text : {c.text, c.upper}) {
            std::vector<std::uint8_t> out(c.bytes.size(), 0x55);
            EXPECT_TRUE(Hex::DecodeTo(text, out)) << text;
            EXPECT_EQ(out, c.bytes) << text;
        }
    }
}

TEST(HexTest, RefusedTextLeavesTheOutputZeroed) {
    // One output byte needs exactly two digits. "0g" and "zz" have the right length but a bad
    // digit, and "0g" fails only after a good first one; the rest have the wrong length, spaces
    // included.
    for (std::string_view text : {"0", "0g", "zz", "0a0", " 0a", "0a "}) {
        std::array<std::uint8_t, 1> out{0x55};
        EXPECT_FALSE(Hex::DecodeTo(text, out)) << text;
        EXPECT_EQ(out[0], 0) << text;
    }
}

TEST(HexTest, ShapeChecks) {
    struct Case {
        std::string text;
        std::size_t length;
        bool hex;
        bool lower;
    };
    // Length 0 accepts any length except an empty text; otherwise the character count must match,
    // so "abc123" passes with 6 and fails with 5.
    const std::vector<Case> cases = {
        {"", 0, false, false},     {"abc123", 0, true, true},   {"ABC123", 0, true, false},
        {"abc123", 6, true, true}, {"abc123", 5, false, false}, {"abg", 0, false, false},
        {"0x12", 0, false, false}, {"12 34", 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex::IsHex(c.text, c.length), c.hex) << c.text;
        EXPECT_EQ(Hex::IsLowerHex(c.text, c.length), c.lower) << c.text;
    }
}

}  // namespace
}  // namespace Engine
