#include "ui/safearea/PopupContentSafeArea.h"

#include "engine/ui/RectTransform.h"

namespace Brisko::UI::SafeArea {

void PopupContentSafeArea::Awake() {
    if (!_content) {
        _content = GetComponent<Engine::RectTransform>();
    }
}

void PopupContentSafeArea::OnSafeAreaUpdate(SafeAreaData data) {
    _currentSafeAreaData = data;
    Engine::RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const float height = content->Size().y;
    // A content without height cannot be lifted by a fraction of it.
    if (!(height > 0)) {
        return;
    }
    const float bottom = data.offsets.bottom / PixelsPerCanvasUnit();
    content->SetAnchorMin({content->AnchorMin().x, bottom / height});
}

}  // namespace Brisko::UI::SafeArea
