/*
 * These tests check glyph measuring, wrapping, layout and font loading against DejaVu Sans, with
 * expected values taken from stb_truetype directly, from the font's known metrics or from
 * relations between two measurements. The fixture loads a regular and a bold face into one small
 * atlas, made anew for each test, so what one test caches can't reach the next. Layout tests
 * follow a glyph from text to screen quad to atlas texels, and use the texture's revision to tell
 * a cached glyph from a new one. The last tests need no fixture: they feed broken bytes to the
 * loader and look at the shared fonts.
 */
#include "engine/render/Font.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {

// A file that can't be opened gives an empty vector rather than an error, because a failed stream
// yields the end iterator at once.
std::vector<std::uint8_t> ReadFontFile(const char* name) {
    std::ifstream in(std::string(BRISKO_SOURCE_DIR) + "/data/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root comes first, because the font paths below are resolved against it.
        Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        regular = Font::Load(Font::RegularPath, atlas);
        bold = Font::Load(Font::BoldPath, atlas);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use both fonts
        // without checking them again.
        ASSERT_TRUE(regular);
        ASSERT_TRUE(bold);
    }
    std::shared_ptr<GlyphAtlas> atlas = std::make_shared<GlyphAtlas>(512, 64, 1024);
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
};

// The kerning the font remembers is the font's own, for ASCII pairs and others, asked once or again.
TEST_F(FontTest, KerningIsTheFontsOwnOnEveryLookUp) {
    // stbtt_fontinfo keeps a pointer into these bytes rather than a copy, so they must outlive
    // every stb call below.
    const auto bytes = ReadFontFile("DejaVuSans.ttf");
    stbtt_fontinfo info{};
    ASSERT_NE(stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)), 0);
    const float size = 64;
    // Pixels per font unit for this em size. With 2048 units per em it is 64 / 2048 = 0.03125, so
    // a kern of -128 units would be -4 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
    // Ä and the Cyrillic pair lie outside the ASCII table.
    const std::pair<char32_t, char32_t> pairs[] = {
        {'A', 'V'},       {'T', 'o'},       {'L', 'T'},
        {'a', 'b'},       {' ', '~'},       {'~', ' '},
        {U'\u00C4', 'V'}, {'V', U'\u00C4'}, {U'\u0413', U'\u0430'}};
    // Guards against an empty pass: if the font gave 0 for every pair, the comparisons would hold
    // without testing any kerning.
    bool someKerned = false;
    // The second round asks for the same pairs again, so a value remembered wrongly in the first
    // would show here.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [left, right] : pairs) {
            const int units =
                stbtt_GetGlyphKernAdvance(&info, stbtt_FindGlyphIndex(&info, static_cast<int>(left)),
                                          stbtt_FindGlyphIndex(&info, static_cast<int>(right)));
            someKerned = someKerned || units != 0;
            EXPECT_FLOAT_EQ(regular->Kerning(left, right, size), static_cast<float>(units) * scale)
                << "pair U+" << std::hex << static_cast<int>(left) << " U+" << static_cast<int>(right)
                << " round " << round;
        }
    }
    EXPECT_TRUE(someKerned);
}

TEST_F(FontTest, MetricsScaleWithTheEmSize) {
    // DejaVu Sans: 2048 units per em, ascent 1901, descent -483, no line gap.
    const FontMetrics m = regular->Metrics(100);
    EXPECT_NEAR(m.ascent, 1901.0f / 2048 * 100, 0.01f);
    EXPECT_NEAR(m.descent, -483.0f / 2048 * 100, 0.01f);
    // At 100 pixels: 92.82 + 23.58 + 0 = 116.41. The descent is negative, so subtracting it adds
    // its depth.
    EXPECT_FLOAT_EQ(m.lineHeight, m.ascent - m.descent + m.lineGap);
    const FontMetrics half = regular->Metrics(50);
    EXPECT_NEAR(half.lineHeight * 2, m.lineHeight, 1e-3f);
    EXPECT_FLOAT_EQ(regular->Ascent(100), m.ascent);
    EXPECT_FLOAT_EQ(regular->Descent(100), m.descent);
    // Sizes that make no sense measure as nothing rather than as garbage.
    EXPECT_EQ(regular->LineHeight(0), 0);
    EXPECT_EQ(regular->LineHeight(-3), 0);
    // NaN needs its own check, since it compares false with everything and slips past a plain test
    // for sizes of 0 or below.
    EXPECT_EQ(regular->MeasureText("abc", std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(FontTest, AdvancesKerningAndMeasuring) {
    EXPECT_GT(regular->Advance('M', 20), regular->Advance('i', 20));
    EXPECT_LT(regular->Kerning('A', 'V', 100), 0);
    // A line break takes part in no kerning, or the first letter of a line would be shifted by the
    // line before.
    EXPECT_EQ(regular->Kerning('\n', 'A', 100), 0);
    const float separate = regular->Advance('A', 40) + regular->Advance('V', 40);
    EXPECT_NEAR(regular->MeasureText("AV", 40), separate + regular->Kerning('A', 'V', 40), 1e-4f);
    // The widest line counts; a line break takes no room.
    EXPECT_FLOAT_EQ(regular->MeasureText("ab\nabcd\nabc", 24), regular->MeasureText("abcd", 24));
    EXPECT_EQ(regular->MeasureText("", 24), 0);
    EXPECT_GT(bold->MeasureText("Brisko", 36), regular->MeasureText("Brisko", 36));
    // Widths grow in proportion to the size, which would fail if advances were rounded to whole
    // pixels.
    EXPECT_NEAR(regular->MeasureText("Brisko", 72), regular->MeasureText("Brisko", 36) * 2, 1e-3f);
    EXPECT_FLOAT_EQ(regular->Advance('\t', 20), regular->Advance(' ', 20) * 4);
}

TEST_F(FontTest, InvalidBytesAndMissingCharactersMeasureAsTheReplacementGlyph) {
    const float replacement = regular->Advance(0xFFFD, 30);
    ASSERT_GT(replacement, 0);
    // 0xFF can't occur in UTF-8, so it counts as one bad byte.
    EXPECT_FLOAT_EQ(regular->MeasureText("\xFF", 30), replacement);
    // The first two bytes of a three-byte sequence: each stray byte becomes its own replacement
    // glyph, not one for the pair.
    EXPECT_FLOAT_EQ(regular->MeasureText("\xE2\x82", 30), replacement * 2);
    EXPECT_FALSE(regular->HasGlyph(0xE000));
    EXPECT_FLOAT_EQ(regular->Advance(0xE000, 30), replacement);
    // Far above the last Unicode code point, 0x10FFFF.
    EXPECT_FLOAT_EQ(regular->Advance(0x7FFFFFFF, 30), replacement);
    std::vector<GlyphQuad> quads;
    regular->Layout("a\xC0\xAF\xF0\x9F\x92", 30, {0, 0}, quads);
    // One for "a", two for the overlong pair C0 AF, three for the four-byte sequence that lacks
    // its last byte.
    EXPECT_EQ(quads.size(), 1u + 2 + 3);
}

struct WrapCase {
    const char* name;
    const char* text;
    float widthInMs;  // max width as a multiple of the advance of "M"
    std::vector<std::string> lines;
};

// gtest finds this by argument lookup and prints the case's name on failure instead of its raw
// bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class FontWrapTest : public FontTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(FontWrapTest, BreaksLines) {
    const WrapCase& c = GetParam();
    const float size = 20;
    // Measuring in "M" advances keeps the cases free of pixel numbers. At 2.5, two Ms fit and a
    // third does not, so six Ms make three lines.
    const float width = c.widthInMs * regular->Advance('M', size);
    const auto lines = regular->WrapText(c.text, size, width);
    EXPECT_EQ(lines, c.lines);
    if (width > 0) {
        for (const auto& line : lines) {
            // A line without a space may be too wide: at 0.1 "M" no character fits, yet each line
            // must still take one.
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(regular->MeasureText(line, size), width + 1e-3f) << line;
            }
        }
        // Greedy: the next line's first word would not have fitted on the line before.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string& next = lines[i + 1];
            // Only breaks made at a space can be judged. A hard break or a split word ("MM" then
            // "MM") has no such space after the line in the source text, so it is passed over.
            if (lines[i].empty() || next.empty() ||
                std::string(c.text).find(lines[i] + " ") == std::string::npos) {
                continue;
            }
            // Without a space in the next line, find gives npos and substr takes all of it. For
            // "Double coins" the joined text is "Double coins for", which must exceed 9 "M".
            const std::string joined = lines[i] + " " + next.substr(0, next.find(' '));
            EXPECT_GT(regular->MeasureText(joined, size), width) << joined;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontWrapTest,
    ::testing::Values(WrapCase{"fits", "Tap. Earn.", 20, {"Tap. Earn."}},
                      WrapCase{"words", "Double coins for every tap", 9, {"Double coins", "for every tap"}},
                      WrapCase{"hard breaks kept", "one\n\ntwo", 20, {"one", "", "two"}},
                      WrapCase{"spaces at breaks dropped", "aaa    bbb", 3, {"aaa", "bbb"}},
                      WrapCase{"long word broken", "MMMMMM", 2.5f, {"MM", "MM", "MM"}},
                      WrapCase{"no width means hard breaks only", "a b c\nd e", 0, {"a b c", "d e"}},
                      WrapCase{"empty", "", 10, {""}},
                      WrapCase{"multibyte never split",
                               "\xC3\xA9\xC3\xA9\xC3\xA9",
                               0.1f,
                               {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
                      WrapCase{"invalid bytes replaced", "a\xFF", 20, {"a\xEF\xBF\xBD"}}),
    [](const ::testing::TestParamInfo<WrapCase>& p) {
        // gtest allows only letters, digits and underscores in these names, so "hard breaks kept"
        // becomes "hard_breaks_kept".
        std::string n = p.param.name;
        for (char& ch : n) {
            // The cast matters because isalnum is undefined for negative values, which a signed
            // char can hold.
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return n;
    });

TEST_F(FontTest, LayoutPlacesGlyphsAroundTheBaselineAndRasterisesThemIntoTheAtlas) {
    std::vector<GlyphQuad> quads;
    const Vector2 origin{100, 200};
    regular->Layout("H g", 40, origin, quads);
    ASSERT_EQ(quads.size(), 2u);  // the space draws nothing
    const GlyphQuad& h = quads[0];
    const GlyphQuad& g = quads[1];
    // "H" sits on the baseline and rises to about the cap height; "g" hangs below it.
    EXPECT_NEAR(h.screen.YMin(), origin.y, 1.0f);
    EXPECT_GT(h.screen.YMax(), origin.y + 25);
    EXPECT_LT(g.screen.YMin(), origin.y - 5);
    EXPECT_GT(g.screen.XMin(), h.screen.XMax());
    EXPECT_NEAR(h.screen.XMin(), origin.x + 4, 3.0f);
    for (const GlyphQuad& q : quads) {
        // One atlas texel per screen pixel: a differing size would mean the glyph is stretched
        // when drawn.
        EXPECT_EQ(q.screen.width, q.atlasWidth);
        EXPECT_EQ(q.screen.height, q.atlasHeight);
        ASSERT_LE(q.atlasX + q.atlasWidth, atlas->Width());
        ASSERT_LE(q.atlasY + q.atlasHeight, atlas->Height());
        int covered = 0;
        for (int y = q.atlasY; y < q.atlasY + q.atlasHeight; ++y) {
            for (int x = q.atlasX; x < q.atlasX + q.atlasWidth; ++x) {
                // Adds 1 for each texel more than half covered, which proves that ink reached the
                // texture and not just that room was reserved.
                covered += atlas->Texture()->GetPixel(x, y).a > 0.5f;
            }
        }
        EXPECT_GT(covered, 20);
    }
    // The same glyphs at the same size come from the cache: the atlas does not change.
    const auto revision = atlas->Texture()->Revision();
    quads.clear();
    // Another order and another origin, so only the glyph and its size can be what the cache goes
    // by.
    regular->Layout("gH", 40, {0, 0}, quads);
    EXPECT_EQ(atlas->Texture()->Revision(), revision);
    // A second line starts one line height lower.
    quads.clear();
    regular->Layout("H\nH", 40, origin, quads);
    ASSERT_EQ(quads.size(), 2u);
    // Screen y grows upwards, so the first line has the larger y.
    EXPECT_NEAR(quads[0].screen.y - quads[1].screen.y, regular->LineHeight(40), 1.0f);
    EXPECT_EQ(quads[0].screen.x, quads[1].screen.x);
}

// A grown glyph (the outline drawn under a text) covers the glyph and a band of `grow` pixels round it,
// and is kept apart from the plain glyph in the cache.
TEST_F(FontTest, GrownGlyphsCoverTheGlyphAndABandAroundIt) {
    auto coverage = [&](const GlyphQuad& q, int x, int y) {
        // x, y from the quad's bottom-left on screen; the atlas stores the top row first.
        return atlas->Texture()->GetPixel(q.atlasX + x, q.atlasY + q.atlasHeight - 1 - y).a;
    };
    const Vector2 origin{50, 80};
    struct Case {
        float grow;
        int expected;  // pixels added on each side
    };
    // A fraction is cut to whole pixels, negative and NaN growth count as none, and a huge value
    // is held at MaxGrow.
    for (const Case& c :
         {Case{3, 3}, Case{2.4f, 2}, Case{-5, 0}, Case{1e30f, Font::MaxGrow}, Case{std::nanf(""), 0}}) {
        std::vector<GlyphQuad> plain, grown;
        bold->Layout("I", 40, origin, plain);
        bold->Layout("I", 40, origin, grown, c.grow);
        ASSERT_EQ(plain.size(), 1u);
        ASSERT_EQ(grown.size(), 1u);
        const GlyphQuad &p = plain[0], &g = grown[0];
        EXPECT_EQ(g.screen.XMin(), p.screen.XMin() - static_cast<float>(c.expected)) << c.grow;
        EXPECT_EQ(g.screen.YMin(), p.screen.YMin() - static_cast<float>(c.expected)) << c.grow;
        // The band lies on both sides, so the size grows by twice what the lower-left corner
        // moves: 6 pixels for a growth of 3.
        EXPECT_EQ(g.atlasWidth, p.atlasWidth + 2 * c.expected) << c.grow;
        EXPECT_EQ(g.atlasHeight, p.atlasHeight + 2 * c.expected) << c.grow;
        if (c.expected == 0) {
            EXPECT_EQ(g.atlasX, p.atlasX);  // the plain glyph itself
            continue;
        }
        // Packs both coordinates into one number, unique while y stays below 10000. One coordinate
        // may match, but not both.
        EXPECT_NE(g.atlasX * 10000 + g.atlasY, p.atlasX * 10000 + p.atlasY);
        // Wherever the plain glyph is inked the grown one is too; beside its middle, the band is inked and
        // the outermost corner is not (the band is round).
        for (int y = 0; y < p.atlasHeight; ++y) {
            for (int x = 0; x < p.atlasWidth; ++x) {
                // The plain glyph's pixel (x, y) lies further in by the band's width. The small
                // slack absorbs rounding in the stored alpha.
                ASSERT_GE(coverage(g, x + c.expected, y + c.expected) + 1e-3f, coverage(p, x, y));
            }
        }
        const int middle = g.atlasHeight / 2;
        // Column 1 rather than 0, since the outermost column may be only partly covered.
        EXPECT_GT(coverage(g, 1, middle), 0.5f);
        EXPECT_GT(coverage(g, g.atlasWidth - 2, middle), 0.5f);
        // With a growth of 3 the corner is 3 pixels off both ways, about 4.2 from the glyph's own
        // corner, so a round band misses it.
        EXPECT_LT(coverage(g, 0, 0), 0.5f);
    }
}

TEST_F(FontTest, AFullAtlasStartsOverWithAWarning) {
    auto tiny = std::make_shared<GlyphAtlas>(64, 16, 64);
    auto font = Font::Load(Font::RegularPath, tiny);
    ASSERT_TRUE(font);
    LogCapture log;
    std::vector<GlyphQuad> quads;
    // Twenty-six capitals at this size need more than 64 by 64 texels, so the atlas runs out in
    // the middle of one call.
    font->Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 24, {0, 0}, quads);
    EXPECT_TRUE(log.ContainsText("glyph atlas full"));
    EXPECT_GT(quads.size(), 0u);
    EXPECT_LE(tiny->Height(), 64);
    // Text larger than the atlas itself is skipped, not a crash.
    quads.clear();
    font->Layout("W", 1000, {0, 0}, quads);
    EXPECT_TRUE(quads.empty());
}

TEST(FontDataTest, UnusableFontBytesAreRefusedWithAnError) {
    const std::vector<std::uint8_t> good = ReadFontFile("DejaVuSans.ttf");
    // Proves the file was read. The truncated cases copy up to 60000 bytes from it and would
    // otherwise run past its end.
    ASSERT_GT(good.size(), 100000u);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    cases.emplace_back("empty", std::vector<std::uint8_t>{});
    cases.emplace_back("text",
                       std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'f', 'o', 'n', 't', '!', '!'});
    // 12 bytes is the file header alone, without a single table record; the longer cuts end at
    // later points in the file.
    for (size_t length : {12, 100, 500, 4000, 60000}) {
        cases.emplace_back("truncated to " + std::to_string(length),
                           std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
    }
    auto badOffset = good;
    // First table record's offset field points far past the end.
    badOffset[12 + 8] = 0x7F;
    cases.emplace_back("table offset out of range", badOffset);
    auto badTables = good;
    // Bytes 4 and 5 hold the table count: 65535 records of 16 bytes would take 1,048,560 bytes.
    badTables[4] = 0xFF;
    badTables[5] = 0xFF;
    cases.emplace_back("table count out of range", badTables);
    for (auto& [name, bytes] : cases) {
        // A new capture for each case, so a message logged for an earlier one can't satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(Font::FromBytes(bytes, name), nullptr) << name;
        EXPECT_TRUE(log.ContainsText("unusable font data")) << name;
    }
    LogCapture log;
    EXPECT_EQ(Font::Load("fonts/NoSuchFont.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: unable to read \"fonts/NoSuchFont.ttf\""));
}

TEST(FontDataTest, SharedFontsAreLoadedOnce) {
    Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    auto a = Font::Shared(Font::BoldPath);
    ASSERT_TRUE(a);
    // Compares pointers: the second call must return the same object, not an equal font loaded
    // again.
    EXPECT_EQ(a, Font::Shared(Font::BoldPath));
    EXPECT_EQ(&a->Atlas(), GlyphAtlas::Shared().get());
}

}  // namespace
}  // namespace Engine
