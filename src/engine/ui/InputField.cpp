/*
 * Keeps an editable line of text in _buffer and mirrors it into a label. Update feeds the frame's
 * typed text and then its keys to ProcessText and ProcessKey while the field has focus; pointer
 * events place or extend the caret in the same buffer. These paths end in Changed, which restarts
 * the caret blink, redraws through UpdateLabel and raises OnValueChanged when the text differs.
 * Focus follows the event system's selection: OnSelect and OnDeselect flip _focused, and losing it
 * raises OnEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/device/IClipboard.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace Engine::UI {

namespace {
// The caret shows for half of every second, starting visible after each edit or move.
constexpr double CaretBlinkPeriod = 1.0;
}  // namespace

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

// Compares the buffer before and after rather than the argument, since the buffer may filter or
// shorten what it is given; an edit that leaves the same text raises nothing.
void InputField::SetText(std::string_view text) {
    const std::string before = _buffer.Text();
    _buffer.SetText(text);
    Changed(_buffer.Text() != before);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    _buffer.SetText(text);
    Changed(false);
}

void InputField::SetContentType(ContentType type) {
    _buffer.SetContentType(type);
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    const std::string before = _buffer.Text();
    _buffer.SetCharacterLimit(limit);
    Changed(_buffer.Text() != before);
}

std::string InputField::DisplayText() const {
    if (_buffer.GetContentType() != ContentType::Password) {
        return _buffer.Text();
    }
    // One bullet per buffer position keeps label indices equal to buffer indices, which caret
    // drawing and pointer hits rely on. Four characters give four bullets, 12 bytes of UTF-8.
    std::string bullets;
    bullets.reserve(static_cast<size_t>(_buffer.Length()) * PasswordBullet.size());
    for (int i = 0; i < _buffer.Length(); ++i) {
        bullets.append(PasswordBullet);
    }
    return bullets;
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    UISystem::Instance().Events().SetSelectedGameObject(GetGameObject());
    // Covers the case where selecting did not call OnSelect, for example because the object was
    // already selected. OnSelect returns early when focused, so a double call does no harm.
    if (!_focused) {
        OnSelect();
    }
}

void InputField::DeactivateInputField() {
    if (UISystem::Instance().Events().SelectedGameObject() == GetGameObject()) {
        UISystem::Instance().Events().SetSelectedGameObject(nullptr);
    }
    // If clearing the selection already ran OnDeselect, _focused is false here and OnEndEdit is
    // not raised a second time.
    if (_focused) {
        OnDeselect();
    }
}

void InputField::OnSelect() {
    if (_focused) {
        return;
    }
    _focused = true;
    _caretBlinkStart = Runtime::Current().Time().time;
    UpdateLabel();
}

void InputField::OnDeselect() {
    if (!_focused) {
        return;
    }
    _focused = false;
    // Setting the caret to its own position without extending drops the selection.
    _buffer.SetCaret(_buffer.Caret());
    UpdateLabel();
    OnEndEdit.Invoke(_buffer.Text());
}

// A clipboard set by the caller wins over the backend's. The result is null when there is neither,
// so callers test it before copying or pasting.
IClipboard* InputField::Clipboard() const {
    if (_clipboard != nullptr) {
        return _clipboard;
    }
    IBackend* backend = Runtime::Current().Backend();
    return backend != nullptr ? &backend->Clipboard() : nullptr;
}

// Runs after caret moves too, with notify false, so the caret stays visible while it travels.
void InputField::Changed(bool notify) {
    _caretBlinkStart = Runtime::Current().Time().time;
    UpdateLabel();
    if (notify) {
        OnValueChanged.Invoke(_buffer.Text());
    }
}

void InputField::ProcessText(std::string_view utf8) {
    if (!_focused || utf8.empty() || !IsInteractable()) {
        return;
    }
    Changed(_buffer.Insert(utf8));
}

void InputField::ProcessKey(Key key, bool shift) {
    if (!_focused || !IsInteractable()) {
        return;
    }
    const bool secret = _buffer.GetContentType() == ContentType::Password;
    bool changed = false;
    switch (key) {
        case Key::Backspace:
            changed = _buffer.Backspace();
            break;
        case Key::Delete:
            changed = _buffer.Delete();
            break;
        case Key::Left:
            _buffer.MoveLeft(shift);
            break;
        case Key::Right:
            _buffer.MoveRight(shift);
            break;
        case Key::Home:
            _buffer.MoveHome(shift);
            break;
        case Key::End:
            _buffer.MoveEnd(shift);
            break;
        case Key::SelectAll:
            _buffer.SelectAll();
            break;
        case Key::Copy:
            // A password never leaves the field.
            if (!secret && _buffer.HasSelection()) {
                if (IClipboard* clipboard = Clipboard()) {
                    clipboard->SetText(_buffer.SelectedText());
                }
            }
            break;
        case Key::Cut:
            // Text is removed only once a clipboard has received it; without one, cut leaves the
            // buffer alone.
            if (!secret && _buffer.HasSelection()) {
                if (IClipboard* clipboard = Clipboard()) {
                    clipboard->SetText(_buffer.SelectedText());
                    changed = _buffer.DeleteSelection();
                }
            }
            break;
        case Key::Paste:
            if (IClipboard* clipboard = Clipboard()) {
                changed = _buffer.Insert(clipboard->GetText());
            }
            break;
        case Key::Enter: {
            // Copied first, so an OnSubmit handler that clears or replaces the field's text does
            // not alter the string being passed. Submitting then drops focus, which raises
            // OnEndEdit after OnSubmit.
            const std::string text = _buffer.Text();
            OnSubmit.Invoke(text);
            DeactivateInputField();
            return;
        }
        case Key::Tab:
        case Key::None:
            // Neither key edits or moves anything, so the blink is not restarted.
            return;
    }
    Changed(changed);
}

int InputField::IndexAtScreenPoint(Vector2 screenPoint) const {
    const Text* text = _textComponent.Get();
    const RectTransform* rt = text != nullptr ? text->GetRectTransform() : nullptr;
    if (rt == nullptr) {
        // With no label to measure, a press lands at the end of the text.
        return _buffer.Length();
    }
    const Rect rect = rt->GetRect();
    const Vector2 local = rt->ScreenToLocalPoint(screenPoint);
    const float lineWidth = text->CaretOffset(_buffer.Length());
    // Left edge of the text after alignment. With rect.x -100, width 200, a line of 80 and an
    // alignment factor of 0.5, start is -100 + 120 * 0.5 = -40; a press at local x 0 is then 40
    // into the line, plus whatever has been scrolled off.
    const float start = rect.x + (rect.width - lineWidth) * AlignmentOnAxis(text->Alignment(), 0);
    return text->IndexAtOffset(local.x - start + _scroll);
}

void InputField::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) {
        return;
    }
    // Read before activation, so that shift on the press that gives focus places the caret instead
    // of extending an old selection.
    const bool wasFocused = _focused;
    ActivateInputField();
    // Activation can be refused, for instance on an inactive object.
    if (!_focused) {
        return;
    }
    const bool extend = wasFocused && Runtime::Current().GetInput().ShiftHeld();
    _buffer.SetCaret(IndexAtScreenPoint(eventData.position), extend);
    Changed(false);
}

void InputField::OnPointerClick(const PointerEventData&) {}

void InputField::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Selecting with the pointer follows every movement.
    eventData.useDragThreshold = false;
}

void InputField::OnBeginDrag(const PointerEventData&) {}

void InputField::OnDrag(const PointerEventData& eventData) {
    if (!_focused) {
        return;
    }
    // Extends the selection from where the press put the caret, so OnPointerDown has to come
    // first.
    _buffer.SetCaret(IndexAtScreenPoint(eventData.position), true);
    Changed(false);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Done before the base class disables, so a focused field still ends its edit and raises
    // OnEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (_focused) {
        const Input& input = Runtime::Current().GetInput();
        // Text goes in before keys: characters typed in the same frame as Enter are part of what
        // is submitted.
        ProcessText(input.TextInput());
        for (Key key : input.KeysDown()) {
            // A key such as Enter can end the focus; the frame's remaining keys are then dropped.
            if (!_focused) {
                break;
            }
            ProcessKey(key, input.ShiftHeld());
        }
    }
    // Refreshed even when nothing was typed, because the blink depends on time and the colour
    // setters do not redraw by themselves.
    UpdateLabel();
}

void InputField::UpdateLabel() {
    const bool empty = _buffer.Length() == 0;
    if (Graphic* placeholder = _placeholder.Get()) {
        // This runs every frame, so the placeholder is switched only when its state differs.
        if (placeholder->GetGameObject()->ActiveSelf() != empty) {
            placeholder->GetGameObject()->SetActive(empty);
        }
    }
    Text* text = _textComponent.Get();
    if (text == nullptr) {
        return;
    }
    text->SetText(DisplayText());
    Text::Editing editing;
    editing.active = true;
    editing.caret = _buffer.Caret();
    // An unfocused field reports an empty range, which hides the highlight.
    editing.selectionStart = _focused ? _buffer.SelectionStart() : 0;
    editing.selectionEnd = _focused ? _buffer.SelectionEnd() : 0;
    editing.caretColor = _caretColor;
    editing.selectionColor = _selectionColor;
    const double sinceEdit = Runtime::Current().Time().time - _caretBlinkStart;
    // Visible in the first half of each period: 1.7 s after an edit the remainder is 0.7, so the
    // caret is hidden. The max keeps a start time ahead of the clock from giving a negative
    // remainder.
    editing.caretVisible =
        _focused && std::fmod(std::max(0.0, sinceEdit), CaretBlinkPeriod) < CaretBlinkPeriod / 2;
    text->SetEditing(editing);

    // Keep the caret inside the visible part of the line.
    const RectTransform* rt = text->GetRectTransform();
    const float width = rt != nullptr ? rt->GetRect().width : 0.0f;
    const float lineWidth = text->CaretOffset(_buffer.Length());
    const float caretX = text->CaretOffset(_buffer.Caret());
    const float margin = text->FontSize() * 0.1f;
    // A line that fits, or a label without a usable width, needs no scrolling.
    if (lineWidth <= width || width <= 0) {
        _scroll = 0;
    } else {
        // Scrolls just far enough to bring the caret back. With width 100, margin 2 and the caret
        // at the end of a 150 line, the scroll becomes 150 - 100 + 2 = 52, which is also the upper
        // limit of the clamp below.
        if (caretX - _scroll > width - margin) {
            _scroll = caretX - width + margin;
        } else if (caretX - _scroll < 0) {
            _scroll = caretX;
        }
        _scroll = std::clamp(_scroll, 0.0f, lineWidth - width + margin);
    }
    text->SetScrollOffset(_scroll);
}

}  // namespace Engine::UI
