/*
 * Holds the text as code points, so caret and anchor are indexes into _chars rather than byte
 * offsets; UTF-8 is decoded in Insert and encoded again on the way out. SetText and typed input
 * share Insert, which tests each character with IsAllowed. Backspace and Delete first try
 * DeleteSelection and touch a single character only when nothing is selected. Caret and anchor
 * stay within 0 and Length(), and the erasing code relies on that.
 */
#include "engine/ui/TextEditBuffer.h"

#include "engine/render/Utf8.h"

#include <algorithm>

namespace Engine::UI {

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// Above ASCII this is a deny list: anything but the listed spaces and the byte order mark passes.
// '@' is in the ASCII set, but IsAllowed settles it before calling here.
bool IsEmailCharacter(char32_t c) {
    if (c > 0x7F) {
        // Internationalised addresses: letters of any script.
        return c != 0x00A0 && !(c >= 0x2000 && c <= 0x200B) && c != 0x3000 && c != 0xFEFF;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    static constexpr std::u32string_view specials = U"!#$%&'*+-/=?^_`{|}~.@";
    return specials.find(c) != std::u32string_view::npos;
}

}  // namespace

bool TextEditBuffer::IsAllowed(ContentType type, char32_t c, const std::u32string& text, int position) {
    // Checked ahead of the content type, so even Standard and Password refuse these, including a
    // replacement character that was really present in the pasted text.
    if (IsControl(c) || c == Utf8::ReplacementCharacter || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return false;
    }
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::EmailAddress:
            if (c == '@') {
                return text.find(U'@') == std::u32string::npos;
            }
            return IsEmailCharacter(c);
        case ContentType::IntegerNumber:
            if (c == '-') {
                return position == 0 && text.find(U'-') == std::u32string::npos;
            }
            return c >= '0' && c <= '9';
        case ContentType::DecimalNumber:
            if (c == '-') {
                return position == 0 && text.find(U'-') == std::u32string::npos;
            }
            // Point and comma share one allowance: once "1.5" is in the text, a comma is refused
            // as well as a second point.
            if (c == '.' || c == ',') {
                return text.find_first_of(U".,") == std::u32string::npos;
            }
            return c >= '0' && c <= '9';
    }
    return false;
}

std::string TextEditBuffer::Text() const {
    return Utf8::Encode(_chars);
}

// Clearing first leaves no selection and position 0, so Insert filters against empty text. If
// nothing passes, the field ends up empty.
void TextEditBuffer::SetText(std::string_view utf8) {
    _chars.clear();
    _caret = _anchor = 0;
    Insert(utf8);
    _caret = _anchor = Length();
}

// A negative limit counts as 0. Lowering the limit cuts the tail at once, and both selection ends
// are pulled back so that neither points past the text.
void TextEditBuffer::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    if (_characterLimit > 0 && Length() > _characterLimit) {
        _chars.resize(static_cast<size_t>(_characterLimit));
        _caret = std::min(_caret, Length());
        _anchor = std::min(_anchor, Length());
    }
}

std::string TextEditBuffer::SelectedText() const {
    return Utf8::Encode(std::u32string_view(_chars).substr(
        static_cast<size_t>(SelectionStart()), static_cast<size_t>(SelectionEnd() - SelectionStart())));
}

void TextEditBuffer::SetCaret(int position, bool extend) {
    _caret = std::clamp(position, 0, Length());
    if (!extend) {
        _anchor = _caret;
    }
}

void TextEditBuffer::Select(int anchor, int caret) {
    _anchor = std::clamp(anchor, 0, Length());
    _caret = std::clamp(caret, 0, Length());
}

void TextEditBuffer::SelectAll() {
    Select(0, Length());
}

// A plain move with a selection only collapses it: anchor 2 and caret 5 give caret 2, not 4.
// Otherwise SetCaret clamps, so moving left at 0 stays there.
void TextEditBuffer::MoveLeft(bool extend) {
    if (HasSelection() && !extend) {
        SetCaret(SelectionStart());
        return;
    }
    SetCaret(_caret - 1, extend);
}

void TextEditBuffer::MoveRight(bool extend) {
    if (HasSelection() && !extend) {
        SetCaret(SelectionEnd());
        return;
    }
    SetCaret(_caret + 1, extend);
}

void TextEditBuffer::MoveHome(bool extend) {
    SetCaret(0, extend);
}

void TextEditBuffer::MoveEnd(bool extend) {
    SetCaret(Length(), extend);
}

bool TextEditBuffer::DeleteSelection() {
    if (!HasSelection()) {
        return false;
    }
    const int start = SelectionStart();
    _chars.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
    _caret = _anchor = start;
    return true;
}

bool TextEditBuffer::Insert(std::string_view utf8) {
    // Filter against the text as it will be once the selection is gone.
    std::u32string text = _chars;
    // Read before anything changes; _chars, caret and anchor are written only after at least one
    // character is accepted.
    const int position = SelectionStart();
    text.erase(static_cast<size_t>(position), static_cast<size_t>(SelectionEnd() - position));
    const int limit = _characterLimit > 0 ? _characterLimit : MaxLength;
    // What the content rules look at: the characters that may occur once, and where the caret is.
    std::u32string context;
    // A short summary is enough for the rules and spares IsAllowed a search through the whole text
    // for each pasted character.
    for (char32_t once : {U'@', U'-', U'.', U','}) {
        if (text.find(once) != std::u32string::npos) {
            context.push_back(once);
        }
    }
    std::u32string accepted;
    size_t offset = 0;
    // The selected part no longer counts: with limit 5, replacing "ell" in "hello" leaves 2
    // characters and room for 3. Refused characters use up no room.
    while (offset < utf8.size() && static_cast<int>(text.size() + accepted.size()) < limit) {
        const char32_t c = Utf8::Next(utf8, offset);
        // The position advances with accepted characters only, so pasting "x-5" into an empty
        // integer field still sees '-' at position 0 and gives "-5".
        if (IsAllowed(_contentType, c, context, position + static_cast<int>(accepted.size()))) {
            accepted.push_back(c);
            if (c == U'@' || c == U'-' || c == U'.' || c == U',') {
                context.push_back(c);
            }
        }
    }
    if (accepted.empty()) {
        // Nothing typed got in, so the selection stays as it was.
        return false;
    }
    text.insert(static_cast<size_t>(position), accepted);
    _chars = std::move(text);
    _caret = _anchor = position + static_cast<int>(accepted.size());
    return true;
}

bool TextEditBuffer::Backspace() {
    if (DeleteSelection()) {
        return true;
    }
    if (_caret == 0) {
        return false;
    }
    _chars.erase(static_cast<size_t>(_caret - 1), 1);
    _caret = _anchor = _caret - 1;
    return true;
}

// Removes the character after the caret, so the caret index stays valid and needs no update.
bool TextEditBuffer::Delete() {
    if (DeleteSelection()) {
        return true;
    }
    if (_caret >= Length()) {
        return false;
    }
    _chars.erase(static_cast<size_t>(_caret), 1);
    return true;
}

}  // namespace Engine::UI
