/*
 * Remembers the layout element's minimum height in Awake, then sets it to that base plus the
 * bottom inset on each safe-area value. A base of 100 with 60 pixels at scale 2 gives 130.
 */
#include "ui/safearea/GameScreenFooterSafeArea.h"

#include "engine/ui/LayoutElement.h"

namespace Brisko::UI::SafeArea {

void GameScreenFooterSafeArea::Awake() {
    if (!_layoutElement) {
        _layoutElement = GetComponent<Engine::UI::LayoutElement>();
    }
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        _baseYSize = element->MinHeight();
    }
}

void GameScreenFooterSafeArea::OnSafeAreaUpdate(SafeAreaData data) {
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        element->SetMinHeight(_baseYSize + data.offsets.bottom / PixelsPerCanvasUnit());
    }
}

}  // namespace Brisko::UI::SafeArea
