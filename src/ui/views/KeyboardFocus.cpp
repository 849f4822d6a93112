/*
 * Moves a keyboard focus ring over the usable controls and acts on the focused one. Update turns
 * Tab into Move and Enter into Activate, then drops a focus that is no longer usable. Move asks
 * Candidates for a fresh list each time, so no stored list can go stale when popups or controls
 * change. Each change of focus goes through Focus, which keeps _focused and the ring in step.
 */
#include "ui/views/KeyboardFocus.h"

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupManager.h"
#include "ui/views/Screen.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/View.h"

#include <algorithm>

namespace Brisko::UI::Views {

std::vector<Engine::UI::Selectable*> KeyboardFocus::Candidates() {
    // An open popup hides the screen below it from Tab: the screen is used only when no popup is
    // open.
    View* scope = PopupManager<Screen, Popup>::Instance().OpenedPopup();
    if (scope == nullptr) {
        scope = ScreenNavigator<Screen>::Instance().CurrentScreenView();
    }
    std::vector<Engine::UI::Selectable*> result;
    if (scope == nullptr || !scope->GetGameObject()->ActiveInHierarchy()) {
        return result;
    }
    for (Engine::UI::Selectable* selectable :
         scope->GetGameObject()->GetComponentsInChildren<Engine::UI::Selectable>()) {
        // Limited to the two kinds that Activate knows how to handle; other selectables would take
        // the ring but ignore Enter.
        const bool usable = dynamic_cast<Engine::UI::Button*>(selectable) != nullptr ||
                            dynamic_cast<Engine::UI::InputField*>(selectable) != nullptr;
        if (usable && selectable->IsActiveAndEnabled() && selectable->IsInteractable()) {
            result.push_back(selectable);
        }
    }
    // Reading order: top to bottom, then left to right (rows within a few units count as one line).
    std::stable_sort(result.begin(), result.end(), [](Engine::UI::Selectable* a, Engine::UI::Selectable* b) {
        const Engine::Rect ra = a->GetRectTransform()->ScreenRect();
        const Engine::Rect rb = b->GetRectTransform()->ScreenRect();
        const float ya = ra.YMax();
        const float yb = rb.YMax();
        // Top edges at 300 and 297 count as one row and are ordered by x; at 300 and 290 the
        // higher value comes first, as screen y grows upwards here.
        if (std::abs(ya - yb) > 4) {
            return ya > yb;
        }
        return ra.x < rb.x;
    });
    return result;
}

void KeyboardFocus::Update() {
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    for (const Engine::Key key : input.KeysDown()) {
        if (key == Engine::Key::Tab) {
            Move(!input.ShiftHeld());
        } else if (key == Engine::Key::Enter) {
            Activate();
        }
    }
    // The focused element went away (its popup closed, it was disabled): the ring goes with it.
    Engine::UI::Selectable* focused = _focused.Get();
    // Checked after the keys, because the press just handled may itself have disabled the focused
    // element.
    if (focused != nullptr && (!focused->IsActiveAndEnabled() || !focused->IsInteractable())) {
        Focus(nullptr);
    }
}

void KeyboardFocus::Move(bool forward) {
    const std::vector<Engine::UI::Selectable*> candidates = Candidates();
    if (candidates.empty()) {
        Focus(nullptr);
        return;
    }
    const auto at = std::find(candidates.begin(), candidates.end(), _focused.Get());
    size_t index = 0;
    // Nothing is focused, or the focused element is outside the present scope, for example after a
    // popup opened: start at the first element, or at the last when going backwards.
    if (at == candidates.end()) {
        index = forward ? 0 : candidates.size() - 1;
    } else {
        const size_t current = static_cast<size_t>(at - candidates.begin());
        // Wraps at both ends. With three candidates, forward from 2 gives 3 % 3 = 0, and backward
        // from 0 gives (0 + 3 - 1) % 3 = 2; adding the size first keeps the unsigned index from
        // dropping below zero.
        index = forward ? (current + 1) % candidates.size()
                        : (current + candidates.size() - 1) % candidates.size();
    }
    Focus(candidates[index]);
}

void KeyboardFocus::Activate() {
    Engine::UI::Selectable* focused = _focused.Get();
    if (focused == nullptr) {
        return;
    }
    if (auto* field = dynamic_cast<Engine::UI::InputField*>(focused)) {
        // While typing, Enter is the field's own (it submits).
        if (!field->IsFocused()) {
            field->ActivateInputField();
        }
        return;
    }
    if (auto* button = dynamic_cast<Engine::UI::Button*>(focused)) {
        button->Press();
    }
}

void KeyboardFocus::Focus(Engine::UI::Selectable* selectable) {
    // The field being left must stop editing before _focused is overwritten, or it would go on
    // taking the typed text. If the same field is chosen again, its editing continues.
    if (auto* field = dynamic_cast<Engine::UI::InputField*>(_focused.Get());
        field != nullptr && field != selectable && field->IsFocused()) {
        field->DeactivateInputField();
    }
    _focused = selectable;
    if (selectable == nullptr) {
        if (Engine::RectTransform* ring = _ringRect.Get()) {
            // Hidden and not destroyed, so the next focus can reuse it.
            ring->GetGameObject()->SetActive(false);
        }
        return;
    }
    Engine::RectTransform* ring = _ringRect.Get();
    // Made on first use, and again whenever the reference has become empty.
    if (ring == nullptr) {
        ring = Engine::UI::CreateRect("FocusRing", selectable->GetRectTransform());
        auto* image = ring->GetGameObject()->AddComponent<Engine::UI::Image>();
        // A clear fill leaves only the border visible, and with the raycast target off, clicks
        // reach the control beneath.
        image->SetColor(Engine::Color::Clear());
        image->SetBorder(_ring.width, _ring.color);
        image->SetCornerRadius(_ring.radius);
        image->SetRaycastTarget(false);
        _ringRect = ring;
    }
    // A child of the focused element: it moves, slides and clips with it, drawn over it.
    ring->SetParent(selectable->GetRectTransform(), false);
    // Negative insets push the ring outwards: a margin of 8 makes it 16 units wider and higher
    // than the element. It is set again on each focus because the parent's size differs.
    ring->Stretch(-_ring.margin, -_ring.margin, -_ring.margin, -_ring.margin);
    ring->GetGameObject()->SetActive(true);
}

}  // namespace Brisko::UI::Views
