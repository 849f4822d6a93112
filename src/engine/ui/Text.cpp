/*
 * Wraps, measures and draws label text, keeping measured results until something that affects them
 * changes. Setters that alter measurement call Invalidate; Lines, PreferredWidth and PrefixWidths
 * then rebuild their caches on demand. Measuring works in canvas units, and Draw converts to
 * screen pixels with the context's scale. Draw takes its lines from Lines, may swap them for
 * larger ones from ScaledSize, then paints selection, shadowed and outlined lines, and caret.
 * Fonts and the text scale are shared by the labels of one runtime.
 */
#include "engine/ui/Text.h"

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/render/Utf8.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {

// One attempt per style and runtime: a missing font file is reported once, not every frame.
struct FontCache {
    std::shared_ptr<Font> fonts[3];
    // Kept apart from the pointers, as a null font alone could mean either not tried yet or
    // failed.
    bool tried[3] = {false, false, false};
};

// Lines a hair wider than the available width still fit (measuring the parts of a line may differ from
// measuring it whole in the last bits).
constexpr float WrapTolerance = 0.01f;

struct TextScaleSetting {
    float scale = 1;
};

// The descent is negative, so ascent minus descent is the height of one line, and spacing applies
// just between lines. Ascent 30, descent -8, line height 40 and spacing 1 give 38 + 2 * 40 = 118
// for three lines.
float BlockHeightAt(const Font& font, float size, float lineSpacing, size_t lines) {
    if (lines == 0) {
        return 0;
    }
    const FontMetrics m = font.Metrics(size);
    return (m.ascent - m.descent) + static_cast<float>(lines - 1) * m.lineHeight * lineSpacing;
}

float WidestLine(const Font& font, float size, const std::vector<std::string>& lines) {
    float widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, font.MeasureText(line, size));
    }
    return widest;
}

}  // namespace

void Text::SetTextScale(float scale) {
    // Values below 1 and non-finite ones become 1, so the setting can enlarge labels but not
    // shrink them.
    RuntimeLocal<TextScaleSetting>().scale = std::isfinite(scale) && scale >= 1 ? scale : 1;
}

float Text::TextScale() {
    // TryCurrent lets this be asked with no runtime present, where the answer is 1.
    Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr ? runtime->Local<TextScaleSetting>().scale : 1.0f;
}

Font* Text::GetFont() const {
    auto& cache = RuntimeLocal<FontCache>();
    // Indexed by FontStyle, so the order must match the enum: Regular, Bold, Mono.
    constexpr std::string_view Paths[] = {Font::RegularPath, Font::BoldPath, Font::MonoPath};
    const auto index = static_cast<size_t>(_fontStyle);
    if (!cache.tried[index]) {
        cache.tried[index] = true;
        const std::string_view path = Paths[index];
        cache.fonts[index] = Font::Shared(path);
        if (!cache.fonts[index]) {
            Log::ErrorFormat("Text: the font {0} cannot be loaded; labels in it stay empty", path);
        }
    }
    return cache.fonts[index].get();
}

void Text::Invalidate() {
    Redraw::Changed(Redraw::Ui);
    _linesValid = false;
    _prefixValid = false;
    _preferredWidth = -1;
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    // Setting the same text again costs no new layout or redraw, so callers may do it each frame.
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    Invalidate();
}

void Text::SetFontStyle(FontStyle style) {
    if (style != _fontStyle) {
        _fontStyle = style;
        Invalidate();
    }
}

void Text::SetFontSize(float size) {
    // An unusable size becomes 0, which Lines and Draw treat as nothing to show.
    const float safe = std::isfinite(size) && size > 0 ? size : 0;
    if (safe != _fontSize) {
        _fontSize = safe;
        Invalidate();
    }
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode != _horizontalOverflow) {
        _horizontalOverflow = mode;
        Invalidate();
    }
}

void Text::SetLineSpacing(float spacing) {
    // Kept positive because Draw divides by the line step built from it.
    const float safe = std::isfinite(spacing) && spacing > 0 ? spacing : 1;
    if (safe != _lineSpacing) {
        _lineSpacing = safe;
        Invalidate();
    }
}

const std::vector<std::string>& Text::Lines(float width) const {
    const float wrapWidth = _horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(width, 0.0f) : 0.0f;
    // One width is cached at a time. A call with another width refills the same vector, so a
    // reference returned earlier then shows the new lines.
    if (_linesValid && wrapWidth == _linesWidth) {
        return _lines;
    }
    // Marked valid before the early return below, so an empty result is cached as well.
    _linesValid = true;
    _linesWidth = wrapWidth;
    _lines.clear();
    Font* font = GetFont();
    if (font == nullptr || _text.empty() || _fontSize <= 0) {
        return _lines;
    }
    // A wrapping label with no width yet (before layout) keeps its explicit line breaks only.
    _lines = font->WrapText(_text, _fontSize, wrapWidth > 0 ? wrapWidth + WrapTolerance : 0.0f);
    return _lines;
}

float Text::BlockHeight(size_t lines) const {
    Font* font = GetFont();
    return font != nullptr ? BlockHeightAt(*font, _fontSize, _lineSpacing, lines) : 0.0f;
}

float Text::ScaledSize(const Font& font, float scale, float width, float height,
                       const std::vector<std::string>& baseLines, std::vector<std::string>& lines) const {
    // What the authored size already needs is allowed: a label that overflowed keeps doing so, no more.
    const float widthRoom = std::max(width, WidestLine(font, _fontSize, baseLines)) + WrapTolerance;
    const float heightRoom = std::max(height, BlockHeightAt(font, _fontSize, _lineSpacing, baseLines.size()));
    const bool wrap = _horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    // Steps down from the full scale until the text fits; the authored size always does.
    for (float size = _fontSize * scale; size > _fontSize * 1.01f; size *= 0.94f) {
        lines = font.WrapText(_text, size, wrap ? width + WrapTolerance : 0.0f);
        if (WidestLine(font, size, lines) <= widthRoom &&
            BlockHeightAt(font, size, _lineSpacing, lines.size()) <= heightRoom + WrapTolerance) {
            return size;
        }
    }
    // `lines` may now hold the last failed attempt, so a caller must use its base lines when the
    // authored size comes back.
    return _fontSize;
}

float Text::PreferredWidth() const {
    // A negative width marks the cache as not measured; Invalidate sets it to -1.
    if (_preferredWidth < 0) {
        Font* font = GetFont();
        _preferredWidth = font != nullptr ? font->MeasureText(_text, _fontSize) : 0.0f;
    }
    return _preferredWidth;
}

float Text::PreferredHeight() const {
    const RectTransform* rt = GetRectTransform();
    // The height depends on the current width, so a wrapping label needs its width settled before
    // this is meaningful.
    const float width = rt != nullptr ? rt->GetRect().width : 0.0f;
    return BlockHeight(Lines(width).size());
}

const std::vector<float>& Text::PrefixWidths() const {
    if (_prefixValid) {
        return _prefixWidths;
    }
    _prefixValid = true;
    // The leading 0 is the position before the first character. It keeps the vector non-empty,
    // even without a font, which CaretOffset and IndexAtOffset rely on.
    _prefixWidths.assign(1, 0.0f);
    Font* font = GetFont();
    if (font == nullptr) {
        return _prefixWidths;
    }
    const std::string_view line = std::string_view(_text).substr(0, _text.find('\n'));
    size_t offset = 0;
    while (offset < line.size()) {
        Utf8::Next(line, offset);
        // Adds one entry per code point, so "abc" yields four positions. The prefix is measured
        // whole instead of adding up single characters, to agree with how whole lines are
        // measured.
        _prefixWidths.push_back(font->MeasureText(line.substr(0, offset), _fontSize));
    }
    return _prefixWidths;
}

float Text::CaretOffset(int index) const {
    const auto& widths = PrefixWidths();
    const int clamped = std::clamp(index, 0, static_cast<int>(widths.size()) - 1);
    return widths[static_cast<size_t>(clamped)];
}

int Text::IndexAtOffset(float x) const {
    const auto& widths = PrefixWidths();
    int best = 0;
    float bestDistance = std::fabs(x - widths[0]);
    for (size_t i = 1; i < widths.size(); ++i) {
        const float d = std::fabs(x - widths[i]);
        // The strict comparison gives a tie to the earlier boundary.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Text::Draw(const GraphicDrawContext& context) {
    Font* font = GetFont();
    if (font == nullptr || _fontSize <= 0) {
        return;
    }
    const float s = context.scale;
    const Rect rect = context.screenRect;
    // Written as !(s > 0) so that a NaN scale is refused too.
    if (!(s > 0) || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    const bool clip = _editing.active;
    // An edited line can be scrolled past its rectangle, so it is clipped. Returning between here
    // and the matching PopClip would leave the clip on the list.
    if (clip) {
        context.list.PushClip(rect);
    }

    float size = _fontSize;
    const std::vector<std::string>* shownLines = &Lines(rect.width / s);
    std::vector<std::string> scaledLines;
    // Text being edited stays at its authored size, because CaretOffset measures at that size and
    // the caret would drift from larger glyphs.
    if (const float scale = TextScale(); scale > 1 && !_editing.active) {
        size = ScaledSize(*font, scale, rect.width / s, rect.height / s, *shownLines, scaledLines);
        if (size != _fontSize) {
            shownLines = &scaledLines;
        }
    }
    const std::vector<std::string>& allLines = *shownLines;
    const FontMetrics m = font->Metrics(size);
    const float step = m.lineHeight * _lineSpacing;
    size_t count = allLines.size();
    if (_verticalOverflow == VerticalWrapMode::Truncate && count > 1) {
        const float room = rect.height / s - (m.ascent - m.descent);
        const size_t fit = room < 0 ? 1 : static_cast<size_t>(std::floor(room / step + 1e-4f)) + 1;
        count = std::min(count, std::max<size_t>(fit, 1));
    }
    const float ax = AlignmentOnAxis(_alignment, 0);
    const float ay = AlignmentOnAxis(_alignment, 1);
    const float blockHeight = BlockHeightAt(*font, size, _lineSpacing, count) * s;
    // With y up, ay 0 puts the block at the top edge and 1 at the bottom. A block taller than the
    // rectangle makes the difference negative, so 0.5 lets it spill equally both ways.
    const float top = rect.YMax() - (rect.height - blockHeight) * ay;
    const float pixelSize = size * s;
    const Color color = GetColor();

    // The first line's start, for the caret and the selection of an input field.
    float firstLineX = rect.x - _scrollOffset * s;
    if (count > 0) {
        firstLineX += (rect.width - font->MeasureText(allLines[0], size) * s) * ax;
    } else {
        // With no lines the caret stands at the alignment point itself.
        firstLineX += rect.width * ax;
    }
    const float firstBaseline = std::round(top - m.ascent * s);

    if (_editing.active && _editing.selectionStart != _editing.selectionEnd) {
        // The selection may run backwards, so its ends are ordered to keep the width positive.
        const float x0 =
            firstLineX + CaretOffset(std::min(_editing.selectionStart, _editing.selectionEnd)) * s;
        const float x1 =
            firstLineX + CaretOffset(std::max(_editing.selectionStart, _editing.selectionEnd)) * s;
        context.list.DrawRect(Rect(x0, firstBaseline + m.descent * s, x1 - x0, (m.ascent - m.descent) * s),
                              _editing.selectionColor, 0, context.opacity);
    }

    for (size_t i = 0; i < count; ++i) {
        const std::string& line = allLines[i];
        // A skipped empty line still takes its height, since baselines come from the index.
        if (line.empty()) {
            continue;
        }
        const float lineWidth = font->MeasureText(line, size) * s;
        // Lines are aligned by their own widths and rounded to whole pixels.
        const float x = std::round(rect.x + (rect.width - lineWidth) * ax - _scrollOffset * s);
        const float baseline = std::round(top - m.ascent * s - static_cast<float>(i) * step * s);
        const float outline = _outlineColor.a > 0 ? _outlineWidth * s : 0;
        // Drawn before the line itself so that it lies beneath.
        if (_shadowColor.a > 0) {
            context.list.DrawText(*font, pixelSize, {x + _shadowOffset.x * s, baseline + _shadowOffset.y * s},
                                  _shadowColor, line, context.opacity, outline);
        }
        if (color.a > 0) {
            context.list.DrawOutlinedText(*font, pixelSize, {x, baseline}, color, _outlineColor, outline,
                                          line, context.opacity);
        }
    }

    if (_editing.active && _editing.caretVisible) {
        const float x = std::round(firstLineX + CaretOffset(_editing.caret) * s);
        // Wide as 2.5 canvas units but at least one pixel: a scale of 0.1 would round to 0 and
        // hide the caret.
        const float width = std::max(1.0f, std::round(2.5f * s));
        context.list.DrawRect(Rect(x, firstBaseline + m.descent * s, width, (m.ascent - m.descent) * s),
                              _editing.caretColor, 0, context.opacity);
    }
    if (clip) {
        context.list.PopClip();
    }
}

}  // namespace Engine::UI
