/*
 * Pointer clicks and direct calls share Press, which invokes OnClick only while the button is
 * usable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    OnClick.Invoke();
}

}  // namespace Engine::UI
