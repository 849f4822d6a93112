#include "ui/safearea/PopupSheetSafeArea.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brisko::UI::SafeArea {

void PopupSheetSafeArea::Awake() {
    _sheet = GetComponent<Engine::RectTransform>();
}

void PopupSheetSafeArea::OnSafeAreaUpdate(SafeAreaData data) {
    Engine::RectTransform* sheet = _sheet.Get();
    Engine::RectTransform* parent = sheet != nullptr ? sheet->ParentRectTransform() : nullptr;
    if (parent == nullptr) {
        return;
    }
    const Engine::Vector2 screen = parent->Size();
    const float unit = PixelsPerCanvasUnit();
    const float bottom = data.offsets.bottom / unit;
    const float top = data.offsets.top / unit;
    const float width = std::min(screen.x, _fit.columnWidth) - 2 * _fit.sideMargin;
    if (_fit.centered) {
        const float room = screen.y - top - bottom - 2 * _fit.topGap;
        sheet->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        sheet->SetPivot({0.5f, 0.5f});
        sheet->SetAnchoredPosition({0, (bottom - top) / 2});
        sheet->SetSizeDelta({width, std::max(0.0f, std::min(_fit.height, room))});
        return;
    }
    // Seen above the bottom inset: the authored height less the hidden corners, as far as the screen allows.
    const float seen = std::min(_fit.height - _fit.cornerRadius, screen.y - top - _fit.topGap - bottom);
    sheet->SetAnchors({0.5f, 0}, {0.5f, 0});
    sheet->SetPivot({0.5f, 0});
    sheet->SetAnchoredPosition({0, bottom - _fit.cornerRadius});
    sheet->SetSizeDelta({width, std::max(0.0f, seen) + _fit.cornerRadius});
    if (Engine::RectTransform* skirt = _skirt.Get()) {
        // From the inset's top edge down past the screen's edge, over the sheet's lower corners.
        skirt->SetAnchors({0, 0}, {1, 0});
        skirt->SetPivot({0.5f, 1});
        skirt->SetAnchoredPosition({0, _fit.cornerRadius});
        skirt->SetSizeDelta({0, _fit.cornerRadius + bottom + 8});
    }
}

}  // namespace Brisko::UI::SafeArea
