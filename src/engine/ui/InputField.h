#pragma once
// A single-line text field. A press focuses it and puts the caret under the pointer; dragging selects.
// While focused it takes the frame's typed text (UTF-8 from the platform's text input, so any keyboard
// layout and input method works) and editing keys: backspace, delete, arrows (with shift to select),
// home, end, select all, copy, cut and paste through the clipboard, enter to submit. Content types filter
// what may be typed (e-mail addresses, numbers); a password field shows bullets and never copies out.
// The label shows the text (scrolled to keep the caret in view); the placeholder shows while it is empty.

#include "engine/base/Event.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextEditBuffer.h"

#include <string>
#include <string_view>

namespace Engine {
class IClipboard;
}

namespace Engine::UI {

class Graphic;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // U+2022 BULLET, one per code point of a password.
    static constexpr std::string_view PasswordBullet = "\xE2\x80\xA2";

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSubmit;

    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    std::string GetText() const { return _buffer.Text(); }
    // Replaces the text (filtered and cut to the limit) and raises OnValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    ContentType GetContentType() const { return _buffer.GetContentType(); }
    void SetContentType(ContentType type);
    int CharacterLimit() const { return _buffer.CharacterLimit(); }
    void SetCharacterLimit(int limit);
    const TextEditBuffer& Buffer() const { return _buffer; }
    // What the label shows: the text, or one bullet per character of a password.
    std::string DisplayText() const;

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void SetCaretColor(Color color) { _caretColor = color; }
    void SetSelectionColor(Color color) { _selectionColor = color; }
    // The clipboard used for copy and paste (default: the backend's, none in a bare headless runtime).
    void SetClipboard(IClipboard* clipboard) { _clipboard = clipboard; }

    // The edits a focused field makes for typed text and editing keys (Update feeds them from Input).
    void ProcessText(std::string_view utf8);
    void ProcessKey(Key key, bool shift);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    IClipboard* Clipboard() const;
    int IndexAtScreenPoint(Vector2 screenPoint) const;
    void Changed(bool notify);
    void UpdateLabel();

    TextEditBuffer _buffer;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    IClipboard* _clipboard = nullptr;
    Color _caretColor{0.227f, 0.153f, 0.094f, 1};
    Color _selectionColor{1.0f, 0.478f, 0.239f, 0.35f};
    bool _focused = false;
    double _caretBlinkStart = 0;
    float _scroll = 0;
};

}  // namespace Engine::UI
