/*
 * Remembers the layout element's minimum height in Awake, then sets it to that base plus the top
 * inset on each safe-area value. A base of 100 with 90 pixels at scale 2 gives 145.
 */
#include "ui/safearea/GameScreenHeaderSafeArea.h"

#include "engine/ui/LayoutElement.h"

namespace Brisko::UI::SafeArea {

void GameScreenHeaderSafeArea::Awake() {
    if (!_layoutElement) {
        _layoutElement = GetComponent<Engine::UI::LayoutElement>();
    }
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        _baseYSize = element->MinHeight();
    }
}

void GameScreenHeaderSafeArea::OnSafeAreaUpdate(SafeAreaData data) {
    if (Engine::UI::LayoutElement* element = _layoutElement.Get()) {
        element->SetMinHeight(_baseYSize + data.offsets.top / PixelsPerCanvasUnit());
    }
}

}  // namespace Brisko::UI::SafeArea
