#pragma once
// A text label: UTF-8 text in DejaVu Sans regular or bold, a size in canvas units, a colour, nine-way
// alignment, wrapping at the rectangle's width or not, and lines beyond the rectangle's height dropped or
// not. The size never shrinks below the one set; the runtime's text scale (the player's text size) makes
// labels larger only as far as they still fit their rectangles. Text is measured on the CPU (Engine::Font),
// so layout works the same in headless runs. An input field also draws its caret and selection through its
// label.

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Font;
}

namespace Engine::UI {

// Mono: every character as wide as the next, for keys and addresses read character by character.
enum class FontStyle { Regular, Bold, Mono };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
public:
    ILayoutElement* AsLayoutElement() override { return this; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { Shown(_alignment, alignment); }
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) { Shown(_verticalOverflow, mode); }
    // Multiplies the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    // A copy of the text drawn first, offset in canvas units (the logo's darker edge).
    void SetTextShadow(Color color, Vector2 offset) {
        Shown(_shadowColor, color);
        Shown(_shadowOffset, offset);
    }
    // An edge of this colour and width (canvas units) around every glyph, so the text reads on any
    // background; the shadow then follows the outlined shape.
    void SetTextOutline(Color color, float width) {
        Shown(_outlineColor, color);
        Shown(_outlineWidth, std::max(0.0f, width));
    }

    // Every label of the runtime drawn this much larger where it still fits (1 = as authored).
    static void SetTextScale(float scale);
    static float TextScale();

    // The font of the style (shared; nullptr when the font file cannot be read, logged once).
    Font* GetFont() const;
    // Lines as drawn in a rectangle of this width (canvas units).
    const std::vector<std::string>& Lines(float width) const;
    // Height of a block of `lines` lines, canvas units.
    float BlockHeight(size_t lines) const;
    // The size the text scale gives within a width x height rectangle (canvas units), with its lines in
    // `lines`; the authored size when nothing larger fits.
    float ScaledSize(const Font& font, float scale, float width, float height,
                     const std::vector<std::string>& baseLines, std::vector<std::string>& lines) const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float FlexibleWidth() const override { return -1; }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

    // Editing decorations (single line): indices are code points of the displayed text.
    struct Editing {
        bool active = false;
        int caret = 0;
        int selectionStart = 0;
        int selectionEnd = 0;
        bool caretVisible = false;
        Color caretColor = Color::Black();
        Color selectionColor{0.66f, 0.81f, 1.0f, 1.0f};
        bool operator==(const Editing&) const = default;
    };
    void SetEditing(const Editing& editing) { Shown(_editing, editing); }
    const Editing& GetEditing() const { return _editing; }
    // Horizontal distance (canvas units) from the line's start to before the code point `index`.
    float CaretOffset(int index) const;
    // The code point boundary nearest to `x` (canvas units from the line's start).
    int IndexAtOffset(float x) const;
    // How far the single line is scrolled left so the caret stays visible (input fields).
    float ScrollOffset() const { return _scrollOffset; }
    void SetScrollOffset(float offset) { Shown(_scrollOffset, offset); }

    void Draw(const GraphicDrawContext& context) override;

private:
    void Invalidate();
    const std::vector<float>& PrefixWidths() const;

    std::string _text;
    FontStyle _fontStyle = FontStyle::Regular;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    float _lineSpacing = 1;
    Color _shadowColor = Color::Clear();
    Vector2 _shadowOffset;
    Color _outlineColor = Color::Clear();
    float _outlineWidth = 0;
    Editing _editing;
    float _scrollOffset = 0;

    mutable std::vector<std::string> _lines;
    mutable float _linesWidth = -1;
    mutable bool _linesValid = false;
    mutable std::vector<float> _prefixWidths;
    mutable bool _prefixValid = false;
    mutable float _preferredWidth = -1;
};

}  // namespace Engine::UI
