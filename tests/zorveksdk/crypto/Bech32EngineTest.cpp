/*
 * Runs the Bech32 encoder and decoder over the BIP-173 vectors, 32-byte keys and malformed text.
 * Failures are not thrown: decoding leaves the data optional empty, encoding returns an empty
 * string, and the reason goes to the diagnostic log. A scoped capture therefore replaces the log's
 * sink so that tests can compare these reasons. Because the sink is shared by the whole process,
 * each capture must end before the code around it relies on the earlier sink.
 */
#include "zorveksdk/core/Diagnostics.h"
#include "zorveksdk/crypto/Bech32Engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zorveksdk::Bytes;
using zorveksdk::core::Diagnostics;
using zorveksdk::crypto::Bech32Engine;

// Collects what the engine writes to the diagnostic log while it lives.
class DiagnosticsCapture {
public:
    // The sink keeps a pointer to this object, so the capture must stay where it was built. It is
    // installed in the body, after both members exist, and each message is copied because a
    // string_view does not own its text.
    DiagnosticsCapture() {
        _previous =
            Diagnostics::SetSink([this](std::string_view message) { _messages.emplace_back(message); });
    }
    // Restoring the earlier sink first means no later message can reach the vector once it is
    // destroyed. This also holds when an ASSERT leaves the test early.
    ~DiagnosticsCapture() { Diagnostics::SetSink(_previous); }
    const std::vector<std::string>& Messages() const { return _messages; }

private:
    Diagnostics::Sink _previous;
    std::vector<std::string> _messages;
};

// Changes ASCII letters only and does not depend on the locale; other bytes pass through
// untouched.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// BIP-173, "Test vectors": valid Bech32 strings.
TEST(Bech32Engine, AcceptsEveryValidStringOfBip173AndEncodesItBack) {
    // The string starting with "11" has the prefix "1", since the last 1 is the separator. It is 2
    // + 82 + 6 = 90 characters long, exactly the limit.
    const std::string valid[] = {
        "A12UEL5L",
        "a12uel5l",
        "an83characterlonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1tt5tgs",
        "abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw",
        "11" + std::string(82, 'q') + "c8247j",
        "split1checkupstagehandshakeupstreamerranterredcaperred2y9e3w",
        "?1ezyfcl",
    };
    for (const auto& text : valid) {
        std::optional<std::string> hrp;
        std::optional<Bytes> data5;
        // The squashed form keeps the 5-bit values as they are. These vectors need it, as their
        // data need not regroup into whole bytes.
        Bech32Engine::DecodeSquashed(text, hrp, data5);
        // Tests that the optionals are set, not that they hold something: "a12uel5l" has no data
        // and still passes with an empty vector.
        ASSERT_TRUE(hrp && data5) << text;
        // Encoding writes lower case, so the upper-case vector comes back as its lower-case form.
        EXPECT_EQ(Bech32Engine::EncodeSquashed(*hrp, *data5), Lower(text)) << text;
    }
}

// BIP-173, "Test vectors": invalid Bech32 strings, each with the reason the BIP gives.
TEST(Bech32Engine, RefusesEveryInvalidStringOfBip173) {
    struct Case {
        std::string text;
        const char* reason;
        const char* diagnostic;
    };
    // Literals are split after the \x escapes because an escape takes in every hex digit that
    // follows; "\x20" directly followed by 1 would be read as one larger number.
    const Case invalid[] = {
        {"\x20"
         "1nwldj5",
         "HRP character out of range", "contains invalid character \\x20"},
        {"\x7f"
         "1axkwrx",
         "HRP character out of range", "contains invalid character \\x7F"},
        {"\x80"
         "1eym55h",
         "HRP character out of range", "contains invalid character \\x80"},
        {"an84characterslonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1569pvx",
         "overall max length exceeded", "address longer than 90 characters"},
        {"pzry9x0s0muk", "no separator character", "1 separator not present in address"},
        {"1pzry9x0s0muk", "empty HRP", "empty prefix"},
        {"x1b4n0q5v", "invalid data character", "contains invalid character b"},
        {"li1dgmt3", "too short checksum", "checksum too short"},
        {"de1lg7wt\xff", "invalid character in checksum", "contains invalid character \\xFF"},
        {"A1G7SGD8", "checksum calculated with uppercase form of HRP", "Checksum invalid"},
        {"10a06t8", "empty HRP", "empty prefix"},
        {"1qzzfhee", "empty HRP", "empty prefix"},
    };
    for (const auto& c : invalid) {
        DiagnosticsCapture capture;
        // Both outputs start with old values, so the check below fails if a refusal leaves the
        // data of an earlier call in place.
        std::optional<std::string> hrp = "stale";
        std::optional<Bytes> data = Bytes{1};
        Bech32Engine::Decode(c.text, hrp, data);
        EXPECT_FALSE(data.has_value()) << c.reason;
        // An assertion that ends the test, since the next line reads element 0. Exactly one
        // message also means decoding stops at the first fault.
        ASSERT_EQ(capture.Messages().size(), 1u) << c.reason;
        EXPECT_EQ(capture.Messages()[0], c.diagnostic) << c.reason;
    }
}

TEST(Bech32Engine, WritesTheDiagnosticTextsOfEachRefusal) {
    struct Case {
        std::string text;
        const char* diagnostic;
        // Tells whether the prefix is returned although decoding failed. It is missing when the
        // fault is found before the split at the separator, and present when the data, checksum or
        // padding is at fault.
        bool prefixKnown;
    };
    const std::string good = "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw";
    const Case cases[] = {
        {"zrv1QQQQqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw", "mixed case address", false},
        {"zrvqqqqqq", "1 separator not present in address", false},
        {"zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zab", "contains invalid character b",
         true},
        {"zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zax", "Checksum invalid", true},
        // 5 data values (25 bits) leave 1 non-zero bit beyond the 3 whole bytes.
        {Bech32Engine::EncodeSquashed("zrv", Bytes{0, 0, 0, 0, 1}), "invalid padding from 5 to 8 bits", true},
        // 2 data values leave 2 bits, fewer than a whole value but more than padding to one byte needs.
        {Bech32Engine::EncodeSquashed("zrv", Bytes{0}), "invalid padding from 5 to 8 bits", true},
    };
    for (const auto& c : cases) {
        DiagnosticsCapture capture;
        std::optional<std::string> hrp;
        std::optional<Bytes> data;
        Bech32Engine::Decode(c.text, hrp, data);
        EXPECT_FALSE(data.has_value()) << c.text;
        EXPECT_EQ(hrp.has_value(), c.prefixKnown) << c.text;
        ASSERT_EQ(capture.Messages().size(), 1u) << c.text;
        EXPECT_EQ(capture.Messages()[0], c.diagnostic) << c.text;
    }
    // A successful decode must write nothing, so the log can be read as a list of refusals.
    DiagnosticsCapture quiet;
    std::optional<std::string> hrp;
    std::optional<Bytes> data;
    Bech32Engine::Decode(good, hrp, data);
    EXPECT_TRUE(data.has_value());
    EXPECT_TRUE(quiet.Messages().empty());
}

// Independent cross-check: texts computed by hand-written convertbits/polymod in a separate script.
TEST(Bech32Engine, EncodesAndDecodesThirtyTwoByteKeys) {
    struct Case {
        Bytes key;
        const char* text;
    };
    Bytes counting(32);
    for (std::size_t i = 0; i < counting.size(); ++i) {
        counting[i] = static_cast<std::uint8_t>(i);
    }
    // For 32 bytes of FF, 256 bits fill 51 values of 31 (the letter l). The one bit left is padded
    // to 10000, which is 16 or s, and the checksum follows.
    const Case cases[] = {
        {Bytes(32, 0), "zrv1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqwy9zaw"},
        {counting, "zrv1qqqsyqcyq5rqwzqfpg9scrgwpugpzysnzs23v9ccrydpk8qarc0s8swqah"},
        {Bytes(32, 0xFF), "zrv1lllllllllllllllllllllllllllllllllllllllllllllllllllsv6xn5e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bech32Engine::Encode("zrv", c.key), c.text);
        // A capitalised prefix still gives the valid (lower-case) text.
        EXPECT_EQ(Bech32Engine::Encode("ZRV", c.key), c.text);
        std::optional<std::string> hrp;
        std::optional<Bytes> data;
        Bech32Engine::Decode(c.text, hrp, data);
        EXPECT_EQ(hrp, "zrv");
        EXPECT_EQ(data, c.key);
    }
}

TEST(Bech32Engine, EncodeRefusesWhatNoValidTextCanHold) {
    // One capture spans the four refusals, so the comparison below also fixes their order.
    DiagnosticsCapture capture;
    EXPECT_EQ(Bech32Engine::Encode("", Bytes{1}), "");
    EXPECT_EQ(Bech32Engine::Encode("a b", Bytes{1}), "");
    // 51 bytes need 82 values, and 3 + 1 + 82 + 6 = 92 is over the limit. 50 bytes need 80, which
    // gives exactly 90 and is accepted at the end of this test.
    EXPECT_EQ(Bech32Engine::Encode("zrv", Bytes(51, 0)), "");
    // Squashed input must fit in 5 bits, so 31 is the largest allowed value.
    EXPECT_EQ(Bech32Engine::EncodeSquashed("zrv", Bytes{32}), "");
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"invalid prefix", "invalid prefix",
                                                            "address longer than 90 characters",
                                                            "high bits set at position 0: 32"}));
    EXPECT_EQ(Bech32Engine::Encode("zrv", Bytes(50, 0)).size(), 90u);
}

// The prefix expands to the high bits of each character, a zero, then the low five bits. For "a",
// 97, that is 97 >> 5 = 3, then 0, then 97 & 31 = 1.
TEST(Bech32Engine, PolyModOfAValidStringIsOne) {
    // "a12uel5l": the expansion of "a" followed by the checksum values of "2uel5l".
    Bytes values = {3, 0, 1};
    for (char c : std::string("2uel5l")) {
        // The position in the charset is the 5-bit value: 2 stands at index 10. The cast relies on
        // each character being found.
        values.push_back(static_cast<std::uint8_t>(Bech32Engine::Charset.find(c)));
    }
    EXPECT_EQ(Bech32Engine::PolyMod(values), 1u);
    // With no values the loop has nothing to mix in, so the starting value 1 comes back.
    EXPECT_EQ(Bech32Engine::PolyMod(Bytes{}), 1u);
}

TEST(Bech32Engine, BadInputsNeverCrash) {
    // The text with a zero byte is given its length so that it is not cut short. The last one has
    // 89 characters, so the length limit alone does not refuse it.
    const std::string inputs[] = {"",
                                  "1",
                                  "11111111",
                                  std::string(1000, 'q'),
                                  std::string("zrv1\0qqqqqq", 11),
                                  "zrv1" + std::string(85, 'q')};
    for (const auto& text : inputs) {
        std::optional<std::string> hrp;
        std::optional<Bytes> data;
        Bech32Engine::Decode(text, hrp, data);
        EXPECT_FALSE(data.has_value());
    }
}

}  // namespace
