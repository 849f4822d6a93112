#pragma once
// Bech32 text encoding of BIP-173 (checksum constant 1, not bech32m).
// Refused inputs are explained on the library's diagnostic log (core::Diagnostics); callers only see
// the missing result. Nothing here throws.

#include "zorveksdk/core/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorveksdk::crypto {

class Bech32Engine {
public:
    // Value v is the character at position v.
    static constexpr std::string_view Charset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
    // BIP-173 limits: the whole text, and the checksum that ends it.
    static constexpr std::size_t MaxLength = 90;
    static constexpr std::size_t ChecksumLength = 6;

    // The lower-case bech32 text of 8-bit data, or the empty text when no valid text exists
    // (a prefix outside printable ASCII, or a result longer than MaxLength).
    static std::string Encode(std::string_view hrp, std::span<const std::uint8_t> data);
    // The prefix and the 8-bit data of a bech32 text. On failure data is empty, and so is the prefix
    // when the text fails before the prefix is known.
    static void Decode(std::string_view encoded, std::optional<std::string>& hrp, std::optional<Bytes>& data);
    // The BIP-173 checksum polynomial over 5-bit values.
    static std::uint32_t PolyMod(std::span<const std::uint8_t> values);

    // The same at the level of 5-bit values, for payloads that are not whole bytes.
    static std::string EncodeSquashed(std::string_view hrp, std::span<const std::uint8_t> data5);
    static void DecodeSquashed(std::string_view encoded, std::optional<std::string>& hrp,
                               std::optional<Bytes>& data5);

private:
    static std::optional<std::string> CheckAndFormat(std::string_view encoded);
    static bool VerifyChecksum(std::string_view hrp, std::span<const std::uint8_t> data5WithChecksum);
    static std::array<std::uint8_t, ChecksumLength> CreateChecksum(std::string_view hrp,
                                                                   std::span<const std::uint8_t> data5);
    static Bytes HRPExpand(std::string_view hrp);
    static std::optional<Bytes> StringToSquashedBytes(std::string_view text);
    static std::optional<std::string> SquashedBytesToString(std::span<const std::uint8_t> data5);
    static std::optional<Bytes> Bytes8to5(std::span<const std::uint8_t> data);
    static std::optional<Bytes> Bytes5to8(std::span<const std::uint8_t> data5);
    static std::optional<Bytes> ByteSquasher(std::span<const std::uint8_t> input, int inputWidth,
                                             int outputWidth);
};

}  // namespace zorveksdk::crypto
