/*
 * Resizes the rectangle only when the parent's width differs from the last one applied; the
 * initial -1 lets the first pass through. A parent 1920 wide with a limit of 1080 gives a column
 * of 1080.
 */
#include "ui/safearea/PortraitColumn.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brisko::UI::SafeArea {

void PortraitColumn::Awake() {
    _rect = GetComponent<Engine::RectTransform>();
    LateUpdate();
}

void PortraitColumn::LateUpdate() {
    Engine::RectTransform* rect = _rect.Get();
    Engine::RectTransform* parent = rect != nullptr ? rect->ParentRectTransform() : nullptr;
    if (parent == nullptr || parent->Size().x == _parentWidth) {
        return;
    }
    _parentWidth = parent->Size().x;
    rect->SetAnchors({0.5f, 0}, {0.5f, 1});
    rect->SetSizeDelta({std::min(_parentWidth, _width), 0});
}

}  // namespace Brisko::UI::SafeArea
