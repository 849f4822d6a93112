/*
 * Converts between UTF-8 bytes and code points. Decode loops over Next, which reads one code point
 * and moves the caller's offset, while Encode loops over Append, which writes one. Bad input does
 * not stop either loop: it turns into the replacement character and the work goes on.
 */
#include "engine/render/Utf8.h"

namespace Engine::Utf8 {

// The caller must pass offset < text.size(), because the lead byte is read before any length
// check.
char32_t Next(std::string_view text, size_t& offset) {
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byteAt(offset);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    size_t length;
    char32_t cp;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Continuation byte without a lead, or a lead that can only start an overlong or out-of-range form.
        ++offset;
        return ReplacementCharacter;
    }
    // Truncated at the end of the text: step over the lead alone, so the bytes after it are
    // examined again on their own.
    if (offset + length > text.size()) {
        ++offset;
        return ReplacementCharacter;
    }
    for (size_t i = 1; i < length; ++i) {
        unsigned char c = byteAt(offset + i);
        if ((c & 0xC0) != 0x80) {
            ++offset;
            return ReplacementCharacter;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The lead check cannot catch everything: E0 80 80 yields 0, below the minimum 0x800, and ED
    // A0 80 yields the surrogate 0xD800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++offset;
        return ReplacementCharacter;
    }
    offset += length;
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Upper bound: each code point consumes at least one byte.
    out.reserve(text.size());
    size_t offset = 0;
    while (offset < text.size()) {
        out.push_back(Next(text, offset));
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = ReplacementCharacter;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9: 0xE9 >> 6 is 3, giving C3; 0xE9 & 0x3F is 0x29, giving A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        Append(out, cp);
    }
    return out;
}

}  // namespace Engine::Utf8
