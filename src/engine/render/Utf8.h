#pragma once
// UTF-8 decoding for text drawing and measuring. Malformed input (stray continuation bytes, truncated or
// overlong sequences, surrogates, values past U+10FFFF) decodes to U+FFFD, one per bad byte, and never
// reads past the end.

#include <string>
#include <string_view>

namespace Engine::Utf8 {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point starting at text[offset] and advances offset past it (at least one byte).
char32_t Next(std::string_view text, size_t& offset);
std::u32string Decode(std::string_view text);
// Appends the UTF-8 form of a code point (invalid code points as U+FFFD).
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view text);

}  // namespace Engine::Utf8
