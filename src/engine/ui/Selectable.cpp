/*
 * Shows a normal, pressed or disabled look on an image, a label and a content offset. Pointer
 * events and setters change fields and then call RefreshLook, which works out the state and
 * repaints only when it differs from the last one or _applied was cleared. LateUpdate makes the
 * same check each frame, which picks up a CanvasGroup change that sends no call here.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetRectTransform());
}

void Selectable::SetTargetImage(Image* image) {
    _targetImage = image;
    // The state may be the same as before, so clearing the flag forces the new image to be
    // painted.
    _applied = false;
    RefreshLook();
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    _applied = false;
    RefreshLook();
}

void Selectable::SetTints(Color normal, Color pressed, Color disabled) {
    _tints[0] = normal;
    _tints[1] = pressed;
    _tints[2] = disabled;
    _applied = false;
    RefreshLook();
}

void Selectable::SetLooks(const SelectableLook& normal, const SelectableLook& pressed,
                          const SelectableLook& disabled) {
    _looks[0] = normal;
    _looks[1] = pressed;
    _looks[2] = disabled;
    _transition = Transition::Looks;
    _applied = false;
    RefreshLook();
}

Selectable::SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    return IsPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    _pointerDown = true;
    _pointerInside = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not guarded by IsInteractable, so a press ends even if interaction was switched off
    // meanwhile.
    _pointerDown = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    RefreshLook();
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    _applied = false;
    RefreshLook();
}

void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    RefreshLook();
    UIBehaviour::OnDisable();
}

void Selectable::LateUpdate() {
    RefreshLook();
}

void Selectable::RefreshLook() {
    const SelectionState state = CurrentState();
    if (_applied && state == _appliedState) {
        return;
    }
    ApplyState(state);
}

void Selectable::ApplyState(SelectionState state) {
    _applied = true;
    _appliedState = state;
    // The tint and look arrays are stored as normal, pressed, disabled; the SelectionState values
    // must keep that order.
    const int index = static_cast<int>(state);
    Image* image = _targetImage.Get();
    float sink = 0;
    if (_transition == Transition::ColorTint) {
        if (image != nullptr) {
            image->SetTint(_tints[index]);
        }
    } else if (_transition == Transition::Looks) {
        const SelectableLook& look = _looks[index];
        if (image != nullptr) {
            // Clears a tint left over from ColorTint.
            image->SetTint(Color::White());
            image->SetColor(look.face);
            image->SetLip(look.lipHeight, look.lip);
            image->SetSink(look.sink);
            image->SetShadowVisible(look.shadow);
        }
        if (Text* label = _label.Get(); label != nullptr && look.label.a > 0) {
            label->SetColor(look.label);
        }
        sink = look.sink;
    } else if (image != nullptr) {
        image->SetTint(Color::White());
    }
    if (RectTransform* content = _content.Get(); content != nullptr && sink != _appliedSink) {
        // Moves by the difference only, so the content's own position is kept: sink 0 to 4 lowers
        // it by 4, and back to 0 raises it by 4. A transition other than Looks has sink 0, which
        // undoes the shift.
        content->SetAnchoredPosition(content->AnchoredPosition() - Vector2(0, sink - _appliedSink));
        _appliedSink = sink;
    }
}

}  // namespace Engine::UI
