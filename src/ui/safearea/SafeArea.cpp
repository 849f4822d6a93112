/*
 * Turns each safe-area value into the rectangle's anchors: a chosen edge takes the safe
 * rectangle's fraction, the others take 0 or 1.
 */
#include "ui/safearea/SafeArea.h"

#include "engine/ui/RectTransform.h"

namespace Brisko::UI::SafeArea {

void SafeArea::Awake() {
    _root = GetComponent<Engine::RectTransform>();
}

void SafeArea::OnSafeAreaUpdate(SafeAreaData data) {
    Engine::RectTransform* root = _root.Get();
    if (root == nullptr) {
        return;
    }
    root->SetAnchors({_left ? data.anchorMin.x : 0, _bottom ? data.anchorMin.y : 0},
                     {_right ? data.anchorMax.x : 1, _top ? data.anchorMax.y : 1});
}

}  // namespace Brisko::UI::SafeArea
