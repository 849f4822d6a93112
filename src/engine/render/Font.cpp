/*
 * Turns TrueType data into measured, wrapped and positioned text. Loading checks the bytes before
 * the font reader sees them, and a font that fails is dropped, so the other methods can rely on a
 * ready reader. Advances and kerning are cached in font units and scaled to the asked size on use.
 * Layout walks the text with those widths, has Rasterise place missing bitmaps in a glyph atlas
 * that several fonts may share, and appends one quad per visible glyph. Cached bitmaps hold for
 * one atlas generation and are forgotten when it changes.
 */
#include "engine/render/Font.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/Utf8.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace Engine {

namespace {

// Glyphs are rasterised at most this tall; larger text scales those bitmaps up instead of filling the atlas.
constexpr float MaxRasterSize = 192.0f;
// Sizes are cached in quarter pixels: finer steps would not change a bitmap visibly.
constexpr float SizeSteps = 4.0f;

// TrueType numbers are big-endian: bytes 00 01 00 00 read as 0x00010000. There is no bounds check
// here, so ValidateFont must prove that the bytes exist before each call.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
           (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
}
std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

struct TableSpan {
    size_t offset = 0, length = 0;
    bool found = false;
};

// stb_truetype trusts the offsets inside a font. Before handing bytes to it, check that the table directory,
// the glyph location table and the character map stay inside the data, so a damaged file is refused.
const char* ValidateFont(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12) {
        return "too short";
    }
    const std::uint32_t version = ReadU32(b, 0);
    if (version != 0x00010000 && version != 0x74727565) {
        return "not a TrueType font";
    }
    const size_t numTables = ReadU16(b, 4);
    // The header takes 12 bytes and each table record 16, so a font with 10 tables needs at least
    // 172 bytes before its records may be read.
    if (12 + numTables * 16 > b.size()) {
        return "table directory out of range";
    }
    std::map<std::string, TableSpan> tables;
    for (size_t i = 0; i < numTables; ++i) {
        const size_t rec = 12 + i * 16;
        std::string tag(reinterpret_cast<const char*>(&b[rec]), 4);
        const size_t offset = ReadU32(b, rec + 8), length = ReadU32(b, rec + 12);
        // Comparing with the room left avoids a sum that could wrap where size_t is 32 bits. With
        // 1000 bytes, offset 900 and length 200, the 200 exceeds the remaining 100 and the font is
        // refused.
        if (offset > b.size() || length > b.size() - offset) {
            return "table out of range";
        }
        tables[tag] = {offset, length, true};
    }
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        // Indexing the map with an absent tag inserts a default span whose found is false, so a
        // missing table is caught here without a separate lookup.
        if (!tables[tag].found) {
            return "a required table is missing";
        }
    }
    const TableSpan head = tables["head"], maxp = tables["maxp"], loca = tables["loca"],
                    glyf = tables["glyf"], hhea = tables["hhea"], hmtx = tables["hmtx"],
                    cmap = tables["cmap"];
    // These minimum lengths cover the fixed fields read below, such as the two bytes at offset 50
    // of head and at offset 34 of hhea.
    if (head.length < 54 || maxp.length < 6 || hhea.length < 36 || cmap.length < 4) {
        return "header tables too short";
    }
    if (ReadU16(b, head.offset + 18) == 0) {
        return "no units per em";
    }
    const bool longOffsets = ReadU16(b, head.offset + 50) != 0;
    const size_t numGlyphs = ReadU16(b, maxp.offset + 4);
    const size_t entry = longOffsets ? 4 : 2;
    // There is one location more than there are glyphs, because a glyph's size is the next
    // location minus its own. 100 glyphs with short entries need 202 bytes.
    if (numGlyphs == 0 || loca.length < (numGlyphs + 1) * entry) {
        return "glyph locations out of range";
    }
    size_t previous = 0;
    for (size_t g = 0; g <= numGlyphs; ++g) {
        const size_t at = loca.offset + g * entry;
        // Short entries store half the real offset, so a stored 300 means byte 600 of the glyph
        // table.
        const size_t value = longOffsets ? ReadU32(b, at) : static_cast<size_t>(ReadU16(b, at)) * 2;
        // A location smaller than the one before would give a glyph a negative size; equal
        // neighbours are fine and mean a glyph without an outline.
        if (value > glyf.length || value < previous) {
            return "glyph locations out of range";
        }
        previous = value;
    }
    const size_t hMetrics = ReadU16(b, hhea.offset + 34);
    if (hMetrics == 0 || hmtx.length < hMetrics * 4) {
        return "horizontal metrics out of range";
    }
    const size_t subtables = ReadU16(b, cmap.offset + 2);
    if (4 + subtables * 8 > cmap.length) {
        return "character map out of range";
    }
    for (size_t i = 0; i < subtables; ++i) {
        const size_t sub = ReadU32(b, cmap.offset + 4 + i * 8 + 4);
        // Eight bytes are enough for the format and for either length field read below, so they
        // are checked before the subtable's own length is known.
        if (sub + 8 > cmap.length) {
            return "character map out of range";
        }
        const size_t at = cmap.offset + sub;
        const std::uint16_t format = ReadU16(b, at);
        const size_t length = format >= 8 ? ReadU32(b, at + 4) : ReadU16(b, at + 2);
        if (length > cmap.length - sub) {
            return "character map out of range";
        }
    }
    return nullptr;
}

}  // namespace

Font::Font(std::vector<std::uint8_t> bytes, std::string name, std::shared_ptr<GlyphAtlas> atlas)
    : _bytes(std::move(bytes)),
      _name(std::move(name)),
      _atlas(atlas ? std::move(atlas) : GlyphAtlas::Shared()),
      _info(std::make_unique<stbtt_fontinfo>()) {}

// Defined here, where stbtt_fontinfo is a complete type, as unique_ptr needs that to delete it.
Font::~Font() = default;

// Has to succeed before any other method is used. The order matters: validation comes first
// because stbtt_InitFont already follows offsets in the data.
bool Font::Init() {
    if (const char* problem = ValidateFont(_bytes)) {
        Log::ErrorFormat("Font \"{0}\": unusable font data ({1})", _name, problem);
        return false;
    }
    // The reader keeps a pointer into _bytes instead of a copy, so that vector must not be changed
    // or resized while the font lives.
    if (!stbtt_InitFont(_info.get(), _bytes.data(), 0)) {
        Log::ErrorFormat("Font \"{0}\": unusable font data ({1})", _name, "rejected by the font reader");
        return false;
    }
    stbtt_GetFontVMetrics(_info.get(), &_ascent, &_descent, &_lineGap);
    // This is 0 when the font has no replacement character; GlyphIndex then falls back to glyph 0,
    // the font's own missing-glyph shape.
    _replacementGlyph = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(Utf8::ReplacementCharacter));
    return true;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                      std::shared_ptr<GlyphAtlas> atlas) {
    std::shared_ptr<Font> font(new Font(std::move(bytes), std::move(name), std::move(atlas)));
    if (!font->Init()) {
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Load(std::string_view assetPath, std::shared_ptr<GlyphAtlas> atlas) {
    auto bytes = Assets::ReadBytes(assetPath);
    if (!bytes) {
        Log::ErrorFormat("Font: unable to read \"{0}\"", assetPath);
        return nullptr;
    }
    return FromBytes(std::move(*bytes), std::string(assetPath), std::move(atlas));
}

// One font per asset path, kept until the program ends. The lock is held through the load, so two
// threads asking for the same path do not load it twice. A failed load is not remembered: the next
// call tries again and logs again.
std::shared_ptr<Font> Font::Shared(std::string_view assetPath) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::lock_guard lock(mutex);
    if (auto it = fonts.find(assetPath); it != fonts.end()) {
        return it->second;
    }
    auto font = Load(assetPath);
    if (font) {
        fonts.emplace(std::string(assetPath), font);
    }
    return font;
}

float Font::Scale(float size) const {
    // Written as a negation so that NaN is caught too. The 0 returned makes metrics and advances
    // vanish and makes Layout return without output.
    if (!(size > 0) || !std::isfinite(size)) {
        return 0;
    }
    // The size is the height of the em square. At size 24 in a font of 2048 units per em, an
    // advance of 1024 units becomes 12 pixels.
    return stbtt_ScaleForMappingEmToPixels(_info.get(), size);
}

FontMetrics Font::Metrics(float size) const {
    const float s = Scale(size);
    FontMetrics m;
    m.ascent = static_cast<float>(_ascent) * s;
    m.descent = static_cast<float>(_descent) * s;
    m.lineGap = static_cast<float>(_lineGap) * s;
    // Descent is normally negative, being below the baseline, so subtracting it adds its depth:
    // ascent 19, descent -5 and gap 2 give 26.
    m.lineHeight = m.ascent - m.descent + m.lineGap;
    return m;
}

// Falls back to the replacement glyph for code points the font lacks or that lie beyond Unicode,
// and caches that answer as well, so the font's character map is searched once per code point.
int Font::GlyphIndex(char32_t cp) const {
    auto it = _glyphIndices.find(cp);
    if (it != _glyphIndices.end()) {
        return it->second;
    }
    int glyph = cp > 0x10FFFF ? 0 : stbtt_FindGlyphIndex(_info.get(), static_cast<int>(cp));
    if (glyph == 0) {
        glyph = _replacementGlyph;
    }
    _glyphIndices.emplace(cp, glyph);
    return glyph;
}

bool Font::HasGlyph(char32_t cp) const {
    // Asks the font directly, since GlyphIndex would hide a missing character behind the
    // replacement glyph.
    return cp <= 0x10FFFF && stbtt_FindGlyphIndex(_info.get(), static_cast<int>(cp)) != 0;
}

float Font::Advance(char32_t cp, float size) const {
    // Line breaks and other controls take no room.
    if (cp < 0x20 && cp != '\t') {
        return 0;
    }
    if (cp == '\t') {
        return Advance(' ', size) * 4;
    }
    const int glyph = GlyphIndex(cp);
    // Keyed by glyph and stored in font units, so one entry serves all sizes and also the
    // different code points that share the replacement glyph.
    auto it = _advances.find(glyph);
    if (it == _advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(_info.get(), glyph, &advance, &bearing);
        it = _advances.emplace(glyph, advance).first;
    }
    return static_cast<float>(it->second) * Scale(size);
}

namespace {
constexpr char32_t AsciiFirst = 0x20, AsciiEnd = 0x7F;
// 95 characters, from space to tilde, which makes the pair table 95 * 95 = 9025 entries.
constexpr size_t AsciiCount = AsciiEnd - AsciiFirst;
// Zero is an ordinary kerning result, so an entry not yet asked for needs a value of its own.
constexpr int NotLookedUp = std::numeric_limits<int>::min();
}  // namespace

// Both characters must be at least AsciiFirst: a smaller one would wrap the unsigned subtraction
// and index outside the table. Kerning filters those out before it calls.
int Font::KerningUnits(char32_t left, char32_t right) const {
    const auto lookUp = [&] {
        return stbtt_GetGlyphKernAdvance(_info.get(), GlyphIndex(left), GlyphIndex(right));
    };
    if (left < AsciiEnd && right < AsciiEnd) {
        if (_asciiKerning.empty()) {
            _asciiKerning.assign(AsciiCount * AsciiCount, NotLookedUp);
        }
        // One row per left character. For 'A' (65) and 'V' (86) the index is 33 * 95 + 54 = 3189.
        int& units = _asciiKerning[(left - AsciiFirst) * AsciiCount + (right - AsciiFirst)];
        if (units == NotLookedUp) {
            units = lookUp();
        }
        return units;
    }
    // The left character fills the upper half, so a pair and its reverse get separate entries.
    const std::uint64_t key = static_cast<std::uint64_t>(left) << 32 | right;
    auto it = _kerning.find(key);
    if (it == _kerning.end()) {
        it = _kerning.emplace(key, lookUp()).first;
    }
    return it->second;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (left < AsciiFirst || right < AsciiFirst) {
        return 0;
    }
    return static_cast<float>(KerningUnits(left, right)) * Scale(size);
}

// Gives the width of the widest line, unrounded. It adds the same kerning and advances as Layout,
// and the two must stay in step for measured text to fit where it is drawn.
float Font::MeasureText(std::string_view utf8, float size) const {
    float widest = 0, width = 0;
    char32_t previous = 0;
    size_t offset = 0;
    while (offset < utf8.size()) {
        const char32_t cp = Utf8::Next(utf8, offset);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
            // Zero means no left neighbour, so the first character of a line is not kerned against
            // the end of the line before.
            previous = 0;
            continue;
        }
        if (previous != 0) {
            width += Kerning(previous, cp, size);
        }
        width += Advance(cp, size);
        previous = cp;
    }
    return std::max(widest, width);
}

// Always returns at least one line: empty text gives one empty line, and text ending in a line
// break gives an empty last line. A width that is zero, negative or not finite turns wrapping off
// and splits at line breaks alone.
std::vector<std::string> Font::WrapText(std::string_view utf8, float size, float maxWidth) const {
    std::vector<std::string> lines;
    const bool wrap = maxWidth > 0 && std::isfinite(maxWidth);
    // Work per hard line, in code points, so a break never splits a character.
    size_t lineStart = 0;
    while (true) {
        size_t lineEnd = utf8.find('\n', lineStart);
        std::string_view hard = utf8.substr(
            lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
        const std::u32string text = Utf8::Decode(hard);
        if (!wrap) {
            lines.push_back(Utf8::Encode(text));
        } else {
            size_t start = 0;
            const size_t n = text.size();
            if (n == 0) {
                lines.emplace_back();
            }
            // With letters 10 wide, spaces 5, no kerning and maxWidth 30, "aa bb" reaches 25 after
            // the space; the first b would make 35, so the fill stops there, goes back to the
            // space and yields "aa", then "bb".
            while (start < n) {
                // Greedy fill: remember the last space where the line may break.
                float width = 0;
                size_t i = start;
                size_t lastSpace = std::u32string::npos;
                while (i < n) {
                    float w = Advance(text[i], size) + (i > start ? Kerning(text[i - 1], text[i], size) : 0);
                    // A space may run past maxWidth without ending the line, as it is trimmed
                    // afterwards. For other characters, i > start lets the first one through even
                    // when it is too wide, so each turn consumes something and the loop ends.
                    if (text[i] == ' ') {
                        lastSpace = i;
                    } else if (width + w > maxWidth && i > start) {
                        break;
                    }
                    width += w;
                    ++i;
                }
                size_t end, next;
                if (i >= n) {
                    // The rest of the text fits, so it is taken whole, even if it contains spaces.
                    end = next = n;
                } else if (lastSpace != std::u32string::npos && lastSpace > start) {
                    end = lastSpace;
                    next = lastSpace;
                } else {
                    // No usable space, as in one long word: break before the character that did
                    // not fit. A space at the very start does not count, since breaking there
                    // would give an empty line.
                    end = next = i;
                }
                // Trailing spaces stay off the line's end; leading spaces of the next line are dropped.
                size_t trimmed = end;
                while (trimmed > start && text[trimmed - 1] == ' ') {
                    --trimmed;
                }
                lines.push_back(Utf8::Encode(std::u32string_view(text).substr(start, trimmed - start)));
                // This runs after a line was taken, so spaces that open a hard line are kept as
                // its indent.
                while (next < n && text[next] == ' ') {
                    ++next;
                }
                start = next;
            }
        }
        if (lineEnd == std::string_view::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    return lines;
}

namespace {

// The coverage thickened by `grow` pixels: each pixel takes the strongest coverage within that distance,
// softened over the last pixel so the grown edge stays smooth.
std::vector<std::uint8_t> Grown(const std::vector<std::uint8_t>& coverage, int w, int h, int grow) {
    const int gw = w + 2 * grow, gh = h + 2 * grow;
    std::vector<std::uint8_t> out(static_cast<size_t>(gw) * static_cast<size_t>(gh));
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -grow; dy <= grow; ++dy) {
        for (int dx = -grow; dx <= grow; ++dx) {
            // Full weight up to half a pixel short of the radius, then a linear fade. With grow 2,
            // distance 1 weighs 1, distance 2 weighs 0.5, the tap at (2, 1) about 0.26, and (2, 2)
            // falls to 0 and is dropped.
            const float weight =
                std::clamp(static_cast<float>(grow) + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)),
                           0.0f, 1.0f);
            if (weight > 0) {
                taps.push_back({dx, dy, weight});
            }
        }
    }
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                // The output has a border of `grow` pixels, so its pixel (grow, grow) lies over
                // the source's (0, 0). Taps landing outside the source count as no coverage.
                const int sx = x - grow + t.dx, sy = y - grow + t.dy;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                    best = std::max(
                        best,
                        coverage[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)] *
                            t.weight);
                }
            }
            // Weights do not exceed 1, so the strongest value stays within 255 and fits the byte.
            out[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(best));
        }
    }
    return out;
}

}  // namespace

// Returns the cached glyph, or null when the atlas has no room for it. The pointer leads into
// _glyphs, which a later call may clear, so use it before rasterising another glyph.
const Font::CachedGlyph* Font::Rasterise(int glyph, float size, int grow) {
    // Another font sharing the atlas may have reset it; the positions remembered here would then
    // point at other glyphs' pixels.
    if (_atlasGeneration != _atlas->Generation()) {
        _glyphs.clear();
        _atlasGeneration = _atlas->Generation();
    }
    const float rasterSize = std::min(std::round(size * SizeSteps) / SizeSteps, MaxRasterSize);
    // The glyph fills the upper 32 bits, grow starts at bit 24 and the size in quarter pixels sits
    // below. Size 20.1 rounds to 20.0 and is stored as 80; the largest, 192, gives 768, far below
    // bit 24. A grow of 256 or more would spill into the glyph's bits.
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph) << 32) |
                              (static_cast<std::uint64_t>(grow) << 24) |
                              static_cast<std::uint32_t>(rasterSize * SizeSteps);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) {
        return &it->second;
    }
    CachedGlyph cached;
    cached.scaleUp = size > MaxRasterSize ? size / MaxRasterSize : 1.0f;
    const float scale = Scale(rasterSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(_info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    const int gw = w + 2 * grow, gh = h + 2 * grow;
    cached.offsetX = static_cast<float>(x0 - grow);
    cached.offsetY = static_cast<float>(y0 - grow);
    // Blank glyphs skip the atlas but are still cached, with placed left false, so they are not
    // examined again at this size.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(_info.get(), glyph)) {
        int ax = 0, ay = 0;
        if (!_atlas->Allocate(gw, gh, ax, ay)) {
            // Start the atlas over once; glyphs already placed this frame may show wrong for one frame.
            if (_loggedFullGeneration != _atlas->Generation()) {
                _loggedFullGeneration = _atlas->Generation();
                Log::WarningFormat("Font \"{0}\": glyph atlas full; starting it over", _name);
                _atlas->Reset();
                _glyphs.clear();
                _atlasGeneration = _atlas->Generation();
                // Marks the fresh generation as well: if it fills up too, this font gets null for
                // new glyphs instead of wiping the atlas again and again.
                _loggedFullGeneration = _atlasGeneration;
                if (!_atlas->Allocate(gw, gh, ax, ay)) {
                    return nullptr;
                }
            } else {
                return nullptr;
            }
        }
        // Sized without the border, since the outline is drawn at its plain size; Grown then
        // returns a buffer of gw by gh, the area reserved in the atlas.
        std::vector<std::uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(_info.get(), coverage.data(), w, h, w, scale, scale, glyph);
        if (grow > 0) {
            coverage = Grown(coverage, w, h, grow);
        }
        _atlas->Write(ax, ay, gw, gh, coverage.data(), gw);
        cached.x = static_cast<std::uint16_t>(ax);
        cached.y = static_cast<std::uint16_t>(ay);
        cached.width = static_cast<std::uint16_t>(gw);
        cached.height = static_cast<std::uint16_t>(gh);
        cached.placed = true;
    }
    return &_glyphs.emplace(key, cached).first->second;
}

// Appends to `out` without clearing it. The origin is the left end of the first baseline and y
// points up, so later lines have smaller y.
void Font::Layout(std::string_view utf8, float size, Vector2 origin, std::vector<GlyphQuad>& out,
                  float grow) {
    if (Scale(size) <= 0) {
        return;
    }
    // In the rasterised glyph's pixels (a glyph drawn larger than rasterised grows with it).
    const float scaleUp = size > MaxRasterSize ? size / MaxRasterSize : 1.0f;
    const int rasterGrow =
        std::isfinite(grow)
            ? static_cast<int>(std::lround(std::clamp(grow / scaleUp, 0.0f, static_cast<float>(MaxGrow))))
            : 0;
    const float lineHeight = LineHeight(size);
    // Whole-pixel pen positions keep glyph bitmaps sharp (they are rasterised at integer offsets).
    float penX = origin.x;
    float baseline = std::round(origin.y);
    char32_t previous = 0;
    size_t offset = 0;
    while (offset < utf8.size()) {
        const char32_t cp = Utf8::Next(utf8, offset);
        if (cp == '\n') {
            penX = origin.x;
            // Rounded line by line, so lines keep an even whole-pixel spacing: from 100 with line
            // height 18.6 the baselines are 81 and then 62.
            baseline = std::round(baseline - lineHeight);
            previous = 0;
            continue;
        }
        if (previous != 0) {
            penX += Kerning(previous, cp, size);
        }
        previous = cp;
        const float advance = Advance(cp, size);
        // Spaces and control characters just move the pen and never ask for a bitmap.
        if (cp <= 0x20) {
            penX += advance;
            continue;
        }
        const CachedGlyph* g = Rasterise(GlyphIndex(cp), size, rasterGrow);
        if (g != nullptr && g->placed) {
            const float k = g->scaleUp;
            // The pen keeps its fraction and is rounded for drawing alone, so errors do not add
            // up: advances of 10.4 put glyphs at 0, 10 and 21.
            const float left = std::round(penX) + g->offsetX * k;
            // Bitmap offsets count downwards from the baseline, hence the minus: an offsetY of -15
            // puts the top 15 above it. The rectangle then starts at its lower edge, top - h.
            const float top = baseline - g->offsetY * k;
            const float w = static_cast<float>(g->width) * k, h = static_cast<float>(g->height) * k;
            out.push_back({Rect(left, top - h, w, h), g->x, g->y, g->width, g->height});
        }
        // The pen moves on even when the glyph was blank or found no room, so a missing bitmap
        // leaves a gap and does not shift the text after it.
        penX += advance;
    }
}

}  // namespace Engine
