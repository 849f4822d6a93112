/*
 * Turns bytes into checksummed bech32 text and back. Encoding regroups the data into 5-bit values,
 * computes six checksum values over the lower-cased prefix and the data, and maps the values
 * through Charset. Decoding normalises the case, splits at the separator, maps the characters back
 * and verifies the checksum before cutting it off. Encode and Decode only add the 8-bit regrouping
 * around EncodeSquashed and DecodeSquashed. The functions keep no state between calls; a refusal
 * goes to Diagnostics and yields an empty result.
 */
#include "zorveksdk/crypto/Bech32Engine.h"

#include "zorveksdk/core/Diagnostics.h"

#include <cstdio>

namespace zorveksdk::crypto {

namespace {

using core::Diagnostics;

// Entry j is mixed into the state when bit j of the five bits shifted out is set.
constexpr std::uint32_t Generator[5] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};

// Inverse of the character set over the 128 ASCII codes; -1 outside the set.
constexpr std::array<std::int8_t, 128> MakeInverse() {
    std::array<std::int8_t, 128> table{};
    // A slot left at 0 would read as the character q, so the table is filled with -1 first.
    // Upper-case letters keep -1, which is why CheckAndFormat has to lower a text before its
    // characters are looked up.
    for (auto& entry : table) {
        entry = -1;
    }
    for (std::size_t v = 0; v < Bech32Engine::Charset.size(); ++v) {
        table[static_cast<std::size_t>(Bech32Engine::Charset[v])] = static_cast<std::int8_t>(v);
    }
    return table;
}
constexpr std::array<std::int8_t, 128> Inverse = MakeInverse();

// Feeds one 5-bit value into the 30-bit checksum state. The top five bits are taken out, the other
// 25 move up by five, and the value enters at the bottom; the bits taken out then select the
// constants to fold back in. From state 1, the value 3 gives 32 ^ 3 = 35, with nothing folded in
// because the top bits are 0.
std::uint32_t PolyModStep(std::uint32_t state, std::uint8_t value) {
    std::uint32_t top = state >> 25;
    state = ((state & 0x1ffffff) << 5) ^ value;
    for (int j = 0; j < 5; ++j) {
        if ((top >> j) & 1) {
            state ^= Generator[j];
        }
    }
    return state;
}

// The polynomial over HRPExpand(hrp) followed by the values, without building the expansion.
std::uint32_t PolyModOf(std::string_view hrp, std::span<const std::uint8_t> values) {
    // The start value must not be 0, or leading zero values would leave the state unchanged and go
    // unnoticed.
    std::uint32_t state = 1;
    for (char c : hrp) {
        state = PolyModStep(state, static_cast<std::uint8_t>(static_cast<unsigned char>(c) >> 5));
    }
    // The zero divides the high bits of the prefix from its low bits, in the same order as
    // HRPExpand. The prefix "a" (code 97) is fed as 3, 0, 1.
    state = PolyModStep(state, 0);
    for (char c : hrp) {
        state = PolyModStep(state, static_cast<std::uint8_t>(static_cast<unsigned char>(c) & 31));
    }
    for (std::uint8_t v : values) {
        state = PolyModStep(state, v);
    }
    return state;
}

bool IsPrintableAscii(char c) {
    // Bytes from 128 up fail whether char is signed or not: they are either negative or above 126.
    return c >= 33 && c <= 126;
}

// Characters that cannot be printed are shown by their code, so the log stays readable text.
std::string Printable(char c) {
    if (IsPrintableAscii(c)) {
        return std::string(1, c);
    }
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return buffer;
}

// The prefix rules of BIP-173: 1 to 83 printable ASCII characters.
bool IsValidPrefix(std::string_view hrp) {
    if (hrp.empty() || hrp.size() > Bech32Engine::MaxLength - 1 - Bech32Engine::ChecksumLength) {
        return false;
    }
    for (char c : hrp) {
        if (!IsPrintableAscii(c)) {
            return false;
        }
    }
    return true;
}

// Converts ASCII letters by hand, so the locale has no influence. CheckAndFormat sends the whole
// text through here, not just a prefix.
std::string LowerPrefix(std::string_view hrp) {
    std::string lower(hrp);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

// Expects values that are already expanded: HRPExpand(hrp) followed by the data gives the same
// state as PolyModOf.
std::uint32_t Bech32Engine::PolyMod(std::span<const std::uint8_t> values) {
    std::uint32_t state = 1;
    for (std::uint8_t v : values) {
        state = PolyModStep(state, v);
    }
    return state;
}

Bytes Bech32Engine::HRPExpand(std::string_view hrp) {
    Bytes expanded;
    expanded.reserve(hrp.size() * 2 + 1);
    for (char c : hrp) {
        expanded.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) >> 5));
    }
    expanded.push_back(0);
    for (char c : hrp) {
        expanded.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) & 31));
    }
    return expanded;
}

std::array<std::uint8_t, Bech32Engine::ChecksumLength> Bech32Engine::CreateChecksum(
    std::string_view hrp, std::span<const std::uint8_t> data5) {
    std::uint32_t state = PolyModOf(hrp, data5);
    // Six zeros stand in for the checksum, so the state afterwards shows what the real checksum
    // values have to cancel.
    for (std::size_t i = 0; i < ChecksumLength; ++i) {
        state = PolyModStep(state, 0);
    }
    // This makes the finished text end in state 1, the value VerifyChecksum compares with.
    state ^= 1;
    std::array<std::uint8_t, ChecksumLength> checksum{};
    for (std::size_t i = 0; i < ChecksumLength; ++i) {
        // The topmost five bits come first: i = 0 shifts by 25 and i = 5 by 0.
        checksum[i] = static_cast<std::uint8_t>((state >> (5 * (5 - i))) & 31);
    }
    return checksum;
}

bool Bech32Engine::VerifyChecksum(std::string_view hrp, std::span<const std::uint8_t> data5WithChecksum) {
    // The constant 1 marks bech32; bech32m texts fail here.
    return PolyModOf(hrp, data5WithChecksum) == 1;
}

// Regroups a stream of bits into values of another width, highest bits first. Narrowing the byte
// 255 from 8 to 5 bits gives 31 and leaves three bits, 111, which the last step fills up to 11100,
// or 28.
std::optional<Bytes> Bech32Engine::ByteSquasher(std::span<const std::uint8_t> input, int inputWidth,
                                                int outputWidth) {
    std::uint32_t accumulator = 0;
    int bits = 0;
    const std::uint32_t outputMask = (1u << outputWidth) - 1;
    Bytes output;
    output.reserve(
        (input.size() * static_cast<std::size_t>(inputWidth) + static_cast<std::size_t>(outputWidth) - 1) /
        static_cast<std::size_t>(outputWidth));
    for (std::size_t i = 0; i < input.size(); ++i) {
        std::uint32_t value = input[i];
        if ((value >> inputWidth) != 0) {
            Diagnostics::Write("byte " + std::to_string(i) + " (" + std::to_string(value) +
                               ") high bits set");
            return std::nullopt;
        }
        // With the widths used here, 5 and 8, at most 12 bits are still pending after a shift, so
        // the 24-bit mask drops only bits that were already written out.
        accumulator = ((accumulator << inputWidth) | value) & 0xffffff;
        bits += inputWidth;
        while (bits >= outputWidth) {
            bits -= outputWidth;
            output.push_back(static_cast<std::uint8_t>((accumulator >> bits) & outputMask));
        }
    }
    // Widening refuses leftovers that narrowing could not have produced. The values 31, 28 give
    // the byte 255 and two zero bits, which pass; 31, 29 leave the bits 01 and are refused.
    if (outputWidth > inputWidth) {
        // Leftover bits from 5 to 8 are padding: fewer than a whole input value, all zero.
        if (bits >= inputWidth || ((accumulator << (outputWidth - bits)) & outputMask) != 0) {
            Diagnostics::Write("invalid padding from " + std::to_string(inputWidth) + " to " +
                               std::to_string(outputWidth) + " bits");
            return std::nullopt;
        }
    } else if (bits > 0) {
        output.push_back(static_cast<std::uint8_t>((accumulator << (outputWidth - bits)) & outputMask));
    }
    return output;
}

std::optional<Bytes> Bech32Engine::Bytes8to5(std::span<const std::uint8_t> data) {
    return ByteSquasher(data, 8, 5);
}

std::optional<Bytes> Bech32Engine::Bytes5to8(std::span<const std::uint8_t> data5) {
    return ByteSquasher(data5, 5, 8);
}

std::optional<std::string> Bech32Engine::SquashedBytesToString(std::span<const std::uint8_t> data5) {
    std::string text;
    text.reserve(data5.size());
    for (std::size_t i = 0; i < data5.size(); ++i) {
        // Charset has 32 characters, so this check keeps the index inside it.
        if (data5[i] >= 32) {
            Diagnostics::Write("high bits set at position " + std::to_string(i) + ": " +
                               std::to_string(data5[i]));
            return std::nullopt;
        }
        text.push_back(Charset[data5[i]]);
    }
    return text;
}

std::optional<Bytes> Bech32Engine::StringToSquashedBytes(std::string_view text) {
    Bytes values(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<unsigned char>(text[i]);
        // The range test comes first because the table ends at code 127. The characters 1, b, i
        // and o are not in the set and give -1.
        std::int8_t value = code < 128 ? Inverse[code] : -1;
        if (value < 0) {
            Diagnostics::Write("contains invalid character " + Printable(text[i]));
            return std::nullopt;
        }
        values[i] = static_cast<std::uint8_t>(value);
    }
    return values;
}

std::optional<std::string> Bech32Engine::CheckAndFormat(std::string_view encoded) {
    bool hasLower = false;
    bool hasUpper = false;
    for (char c : encoded) {
        if (!IsPrintableAscii(c)) {
            Diagnostics::Write("contains invalid character " + Printable(c));
            return std::nullopt;
        }
        hasLower = hasLower || (c >= 'a' && c <= 'z');
        hasUpper = hasUpper || (c >= 'A' && c <= 'Z');
    }
    // This must happen before the text is lowered, which would hide the mixture. Digits and
    // punctuation count as neither case.
    if (hasLower && hasUpper) {
        Diagnostics::Write("mixed case address");
        return std::nullopt;
    }
    if (encoded.size() > MaxLength) {
        Diagnostics::Write("address longer than " + std::to_string(MaxLength) + " characters");
        return std::nullopt;
    }
    return LowerPrefix(encoded);
}

std::string Bech32Engine::EncodeSquashed(std::string_view hrp, std::span<const std::uint8_t> data5) {
    if (!IsValidPrefix(hrp)) {
        Diagnostics::Write("invalid prefix");
        return {};
    }
    // A prefix of 4 characters leaves room for 90 - 4 - 1 - 6 = 79 values, which hold at most 49
    // bytes.
    if (hrp.size() + 1 + data5.size() + ChecksumLength > MaxLength) {
        Diagnostics::Write("address longer than " + std::to_string(MaxLength) + " characters");
        return {};
    }
    // The checksum covers the prefix as it is written, so a capitalised prefix is lowered first.
    std::string lowerHrp = LowerPrefix(hrp);
    // With a value of 32 or more this checksum is meaningless, but SquashedBytesToString then
    // refuses the data and the checksum is dropped.
    auto checksum = CreateChecksum(lowerHrp, data5);
    auto dataText = SquashedBytesToString(data5);
    if (!dataText) {
        return {};
    }
    std::string text;
    text.reserve(lowerHrp.size() + 1 + dataText->size() + ChecksumLength);
    text += lowerHrp;
    text += '1';
    text += *dataText;
    for (std::uint8_t v : checksum) {
        text.push_back(Charset[v]);
    }
    return text;
}

std::string Bech32Engine::Encode(std::string_view hrp, std::span<const std::uint8_t> data) {
    auto data5 = Bytes8to5(data);
    if (!data5) {
        return {};
    }
    return EncodeSquashed(hrp, *data5);
}

void Bech32Engine::DecodeSquashed(std::string_view encoded, std::optional<std::string>& hrp,
                                  std::optional<Bytes>& data5) {
    // Both results are cleared before the first check, so an early return cannot leave a caller's
    // old values in place.
    hrp.reset();
    data5.reset();
    auto text = CheckAndFormat(encoded);
    if (!text) {
        return;
    }
    // The last 1 is the separator, because a prefix may contain a 1 while Charset does not: "a1b1"
    // followed by the data has the prefix "a1b".
    auto separator = text->rfind('1');
    if (separator == std::string::npos) {
        Diagnostics::Write("1 separator not present in address");
        return;
    }
    if (separator == 0) {
        Diagnostics::Write("empty prefix");
        return;
    }
    // The subtraction cannot wrap, since the separator lies inside the text.
    if (text->size() - separator - 1 < ChecksumLength) {
        Diagnostics::Write("checksum too short");
        return;
    }
    // From here on the prefix stays set even if the data or the checksum is refused, so success
    // has to be judged by data5.
    hrp = text->substr(0, separator);
    auto values = StringToSquashedBytes(std::string_view(*text).substr(separator + 1));
    if (!values) {
        return;
    }
    if (!VerifyChecksum(*hrp, *values)) {
        Diagnostics::Write("Checksum invalid");
        return;
    }
    values->resize(values->size() - ChecksumLength);
    data5 = std::move(values);
}

void Bech32Engine::Decode(std::string_view encoded, std::optional<std::string>& hrp,
                          std::optional<Bytes>& data) {
    std::optional<Bytes> data5;
    DecodeSquashed(encoded, hrp, data5);
    data.reset();
    if (data5) {
        // A text with a matching checksum can still give no data here, when its 5-bit values do
        // not end in valid padding for whole bytes.
        data = Bytes5to8(*data5);
    }
}

}  // namespace zorveksdk::crypto
