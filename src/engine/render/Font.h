#pragma once
// A TrueType font on the CPU (stb_truetype): metrics, advances with kerning, measuring and wrapping, and
// glyph bitmaps rasterised on demand into a GlyphAtlas that the GL backend uploads. Measuring needs no GPU,
// so the UI lays text out the same way in headless runs.
//
// Sizes are in pixels per em (like a CSS font-size). Positions use the engine's screen convention: pixels,
// origin bottom-left, y up; a text origin is the left end of the first line's baseline.
// Text is UTF-8; bad bytes show as U+FFFD. Code points the font lacks use its U+FFFD glyph.

#include "engine/base/Math.h"
#include "engine/render/GlyphAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace Engine {

struct FontMetrics {
    float ascent = 0;   // above the baseline, positive
    float descent = 0;  // below the baseline, negative
    float lineGap = 0;
    float lineHeight = 0;  // ascent - descent + lineGap: baseline to baseline
};

// One glyph ready to draw: where on screen, and which pixels of the atlas (pixel units, top row 0).
struct GlyphQuad {
    Rect screen;
    std::uint16_t atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
};

class Font {
public:
    // Unusable bytes (not a font, truncated, tables out of range) log an error and give nullptr.
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                           std::shared_ptr<GlyphAtlas> atlas = nullptr);
    // Reads the font through Engine::Assets, e.g. "fonts/DejaVuSans.ttf".
    static std::shared_ptr<Font> Load(std::string_view assetPath,
                                      std::shared_ptr<GlyphAtlas> atlas = nullptr);
    // One instance per asset path for the whole process (nullptr, not cached, when loading fails).
    static std::shared_ptr<Font> Shared(std::string_view assetPath);

    static constexpr std::string_view RegularPath = "fonts/DejaVuSans.ttf";
    static constexpr std::string_view BoldPath = "fonts/DejaVuSans-Bold.ttf";
    static constexpr std::string_view MonoPath = "fonts/DejaVuSansMono.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    GlyphAtlas& Atlas() const { return *_atlas; }

    FontMetrics Metrics(float size) const;
    float Ascent(float size) const { return Metrics(size).ascent; }
    float Descent(float size) const { return Metrics(size).descent; }
    float LineHeight(float size) const { return Metrics(size).lineHeight; }

    bool HasGlyph(char32_t codePoint) const;
    float Advance(char32_t codePoint, float size) const;
    // Adjustment between a pair (usually negative, e.g. "AV"); 0 when the font has no kerning for it.
    float Kerning(char32_t left, char32_t right, float size) const;

    // Width of the widest line ('\n' breaks lines).
    float MeasureText(std::string_view utf8, float size) const;
    // Lines that fit maxWidth: breaks at '\n', then between words; a word wider than the line is broken
    // between characters. Spaces at a break are dropped. maxWidth <= 0 breaks at '\n' only.
    std::vector<std::string> WrapText(std::string_view utf8, float size, float maxWidth) const;

    // Glyph quads for the text, rasterising missing glyphs into the atlas. Lines after a '\n' start one
    // line height lower. Glyphs that find no room in the atlas are skipped (logged once per atlas
    // generation).
    // grow > 0 thickens every glyph by that many pixels all round (rounded, at most MaxGrow): drawn under
    // the text in a dark colour it makes an outline.
    void Layout(std::string_view utf8, float size, Vector2 origin, std::vector<GlyphQuad>& out,
                float grow = 0);
    static constexpr int MaxGrow = 16;

private:
    struct CachedGlyph {
        std::uint16_t x = 0, y = 0, width = 0, height = 0;
        float offsetX = 0, offsetY = 0;  // bitmap's top-left from the pen position, y down
        float scaleUp = 1;               // > 1 when drawn larger than rasterised (very large sizes)
        bool placed = false;
    };

    Font(std::vector<std::uint8_t> bytes, std::string name, std::shared_ptr<GlyphAtlas> atlas);
    bool Init();
    int GlyphIndex(char32_t codePoint) const;
    // The pair's kerning in font units, looked up in the font once per pair.
    int KerningUnits(char32_t left, char32_t right) const;
    float Scale(float size) const;
    const CachedGlyph* Rasterise(int glyph, float size, int grow);

    std::vector<std::uint8_t> _bytes;
    std::string _name;
    std::shared_ptr<GlyphAtlas> _atlas;
    std::unique_ptr<stbtt_fontinfo> _info;
    int _ascent = 0, _descent = 0, _lineGap = 0;
    int _replacementGlyph = 0;
    mutable std::unordered_map<char32_t, int> _glyphIndices;
    mutable std::unordered_map<int, int> _advances;
    // Kerning by code points (a lookup in the font's tables costs far more than laying out the glyph): a
    // table for the pairs of printable ASCII, filled as pairs are met, and a map for the others.
    mutable std::vector<int> _asciiKerning;
    mutable std::unordered_map<std::uint64_t, int> _kerning;
    std::unordered_map<std::uint64_t, CachedGlyph> _glyphs;
    std::uint64_t _atlasGeneration = 0;
    std::uint64_t _loggedFullGeneration = 0;
};

}  // namespace Engine
