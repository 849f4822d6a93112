#pragma once
// The editing model of a single-line text field, separate from drawing: the text as code points, the
// caret and the selection (anchor and caret), and the edits a keyboard makes. Typed and pasted text is
// filtered by the content type and the character limit; control characters, line breaks and bytes that
// are not UTF-8 never enter the text.

#include <string>
#include <string_view>

namespace Engine::UI {

enum class ContentType { Standard, EmailAddress, Password, IntegerNumber, DecimalNumber };

class TextEditBuffer {
public:
    std::string Text() const;
    const std::u32string& Chars() const { return _chars; }
    int Length() const { return static_cast<int>(_chars.size()); }
    // Replaces the whole text (filtered and cut to the limit); the caret goes to the end.
    void SetText(std::string_view utf8);

    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type) { _contentType = type; }
    // Without a limit a field still holds at most this many code points (a pasted book stays out).
    static constexpr int MaxLength = 4096;
    // Code points; 0 means no limit (MaxLength).
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    int Caret() const { return _caret; }
    int Anchor() const { return _anchor; }
    bool HasSelection() const { return _caret != _anchor; }
    int SelectionStart() const { return _caret < _anchor ? _caret : _anchor; }
    int SelectionEnd() const { return _caret < _anchor ? _anchor : _caret; }
    std::string SelectedText() const;

    // Moves the caret; with `extend` the anchor stays (the selection grows or shrinks).
    void SetCaret(int position, bool extend = false);
    void Select(int anchor, int caret);
    void SelectAll();
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);

    // Each returns whether the text changed. Insert replaces the selection with what passes the filter.
    bool Insert(std::string_view utf8);
    bool Backspace();
    bool Delete();
    bool DeleteSelection();

    // Whether `c` may stand at `position` for this content type, given the text around it (only which of
    // '@', '-', '.' and ',' it already holds matters).
    static bool IsAllowed(ContentType type, char32_t c, const std::u32string& text, int position);

private:
    std::u32string _chars;
    ContentType _contentType = ContentType::Standard;
    int _characterLimit = 0;
    int _caret = 0;
    int _anchor = 0;
};

}  // namespace Engine::UI
