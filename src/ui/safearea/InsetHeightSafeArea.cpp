/*
 * Reads the base height once in Awake, from the authored element or else the object's own, and on
 * each safe-area value adds the subclass's inset, converted from pixels to canvas units.
 */
#include "ui/safearea/InsetHeightSafeArea.h"

#include "engine/ui/LayoutElement.h"

namespace Brisko::UI::SafeArea {

void InsetHeightSafeArea::Awake() {
    if (!_layoutElement) {
        _layoutElement = GetComponent<Engine::UI::LayoutElement>();
    }
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        _baseYSize = element->MinHeight();
    }
}

void InsetHeightSafeArea::OnSafeAreaUpdate(SafeAreaData data) {
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        element->SetMinHeight(_baseYSize + Inset(data.offsets) / PixelsPerCanvasUnit());
    }
}

}  // namespace Brisko::UI::SafeArea
