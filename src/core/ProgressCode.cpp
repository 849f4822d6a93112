/*
 * Packs a JSON object into a text code and unpacks it again. Encode deflates the dumped JSON,
 * writes it in base64 behind the prefix and appends a checksum over all of that. Decode goes the
 * other way, cheapest tests first: length, white space, game, version, number of parts and
 * checksum, and only then base64, inflating and parsing. The first failing step decides the
 * Problem, which Message turns into the player's text.
 */
#include "core/ProgressCode.h"

#include <sodium.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Brisko::Game::Logic::Storage {

namespace {

// Half of the 32-byte hash; 16 bytes make 22 base64 characters without padding.
constexpr size_t CheckBytes = 16;
// A dot does not occur in URL-safe base64, so splitting at it cannot cut through the data or the
// checksum.
constexpr char Separator = '.';

std::string ToBase64(const uint8_t* bytes, size_t size) {
    constexpr int Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length counts the closing zero: 3 bytes give 5 here and 4 after the resize.
    std::string text(sodium_base64_ENCODED_LEN(size, Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, Variant);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

bool FromBase64(std::string_view text, std::vector<uint8_t>& bytes) {
    // Four characters carry three bytes, so 22 characters need 16 bytes; the extra 3 leave room
    // for the rounding and keep the buffer from being empty.
    bytes.resize(text.size() * 3 / 4 + 3);
    size_t size = 0;
    const char* end = nullptr;
    // Given an end pointer, the decoder stops at the first foreign character and still reports
    // success, so the end has to be compared with the end of the text.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size, &end,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size()) {
        return false;
    }
    bytes.resize(size);
    return true;
}

std::string Check(std::string_view signedPart) {
    // The static makes sodium_init run once, before the first hash.
    static const int ready = sodium_init();
    (void)ready;
    std::array<uint8_t, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(signedPart.data()),
                       signedPart.size());
    return ToBase64(hash.data(), CheckBytes);
}

std::vector<uint8_t> Deflate(const std::string& text) {
    // compressBound gives the largest size the result can have, so the buffer suffices; compress2
    // then puts the real length into size.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

// The inflated text, stopping at `limit` bytes (`tooLong` set) so a small code cannot fill the memory.
bool Inflate(const std::vector<uint8_t>& in, size_t limit, std::string& out, bool& tooLong) {
    // Zeroed because zlib reads null allocator fields as a request for its own.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    std::array<char, 64 * 1024> chunk{};
    int rc = Z_OK;
    tooLong = false;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Tested after each chunk, so the text passes the limit by at most 64 KB before the loop
        // stops.
        if (out.size() > limit) {
            tooLong = true;
            break;
        }
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // the data ends before the stream does
        }
    }
    inflateEnd(&stream);
    // Bytes left over after the end of the stream also make the code unreadable.
    return !tooLong && rc == Z_STREAM_END && stream.avail_in == 0;
}

std::string Prefix() {
    return std::string(ProgressCode::Game) + Separator + std::to_string(ProgressCode::Version) + Separator;
}

}  // namespace

std::string ProgressCode::Encode(const Engine::Json& data) {
    const std::vector<uint8_t> deflated = Deflate(data.dump());
    std::string code = Prefix() + ToBase64(deflated.data(), deflated.size());
    // Taken before the last separator is added; Decode must cut its signed part at the same place
    // or no code would match.
    const std::string check = Check(code);
    return code + Separator + check;
}

ProgressCode::Decoded ProgressCode::Decode(std::string_view text) {
    Decoded decoded;
    auto fail = [&decoded](Problem problem, std::string detail) {
        decoded.problem = problem;
        decoded.detail = std::move(detail);
        return decoded;
    };
    // The raw text may be twice the limit because white space is still in it; this bounds the copy
    // made below.
    if (text.size() > 2 * MaxCodeLength) {
        return fail(Problem::Oversized, std::to_string(text.size()) + " characters");
    }
    std::string code;
    code.reserve(text.size());
    // The cast matters because isspace is undefined for negative char values, which non-ASCII text
    // can hold.
    std::copy_if(text.begin(), text.end(), std::back_inserter(code),
                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
    if (code.empty()) {
        return fail(Problem::Empty, "no code");
    }
    if (code.size() > MaxCodeLength) {
        return fail(Problem::Oversized, std::to_string(code.size()) + " characters");
    }
    std::vector<std::string_view> parts;
    // Running up to and including the size keeps an empty last part: "BRISKO." gives "BRISKO" and
    // "". The parts are views into code, so it must stay unchanged from here on.
    for (size_t at = 0; at <= code.size();) {
        const size_t next = std::min(code.find(Separator, at), code.size());
        parts.push_back(std::string_view(code).substr(at, next - at));
        at = next + 1;
    }
    if (parts.front() != Game) {
        return fail(Problem::Foreign, "it does not start with " + std::string(Game) + Separator);
    }
    int version = 0;
    const std::string_view versionText = parts.size() > 1 ? parts[1] : std::string_view();
    // The number must fill the whole part: "1a" stops early and a value too large for int sets ec,
    // and both count as damaged.
    auto [end, ec] = std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    if (versionText.empty() || ec != std::errc() || end != versionText.data() + versionText.size() ||
        version < 1) {
        return fail(Problem::Damaged, "no version");
    }
    // Judged before the number of parts, so "BRISKO.2.x" is reported as newer and not as damaged,
    // even if a later format has other parts.
    if (version > Version) {
        return fail(Problem::Newer, "version " + std::to_string(version));
    }
    if (parts.size() != 4) {
        return fail(Problem::Damaged, std::to_string(parts.size()) + " parts instead of 4");
    }
    // With exactly four parts the checksum is the tail, so dropping it and its separator leaves
    // the text that Encode hashed.
    const std::string_view signedPart = std::string_view(code).substr(0, code.size() - parts[3].size() - 1);
    if (Check(signedPart) != parts[3]) {
        return fail(Problem::Damaged, "the checksum does not match");
    }
    std::vector<uint8_t> deflated;
    if (!FromBase64(parts[2], deflated)) {
        return fail(Problem::Malformed, "the data is not base64");
    }
    std::string json;
    bool tooLong = false;
    if (!Inflate(deflated, MaxDataBytes, json, tooLong)) {
        return tooLong
                   ? fail(Problem::Oversized, "more than " + std::to_string(MaxDataBytes) + " bytes of data")
                   : fail(Problem::Malformed, "the data does not inflate");
    }
    // The last argument turns parse exceptions off; bad JSON gives a discarded value, which fails
    // the object test.
    decoded.data = Engine::Json::parse(json, nullptr, false);
    if (!decoded.data.is_object()) {
        return fail(Problem::Malformed, "the data is not a JSON object");
    }
    return decoded;
}

std::string ProgressCode::Message(Problem problem, const std::string& detail) {
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::Empty:
            return "There is no progress code to import.";
        case Problem::Foreign:
            return "This is not a Brisko progress code.";
        case Problem::Newer:
            return "This progress code comes from a newer version of Brisko; update the game to import it.";
        case Problem::Damaged:
            return "This progress code is damaged (it is incomplete or was changed); copy it again.";
        case Problem::Oversized:
            return "This is too long to be a Brisko progress code.";
        case Problem::Malformed:
            // Leaves the switch for the closing sentence, the only one that shows the detail, as
            // in "cannot read (the data is not base64)."
            break;
    }
    return "This progress code holds progress the game cannot read" +
           (detail.empty() ? "" : " (" + detail + ")") + ".";
}

}  // namespace Brisko::Game::Logic::Storage
