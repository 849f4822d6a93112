#include "ui/safearea/SafeAreaBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "ui/safearea/SafeAreaCore.h"

namespace Brisko::UI::SafeArea {

void SafeAreaBase::OnEnable() {
    // Before the watcher's first value (a canvas built without the game's boot) there is nothing to apply:
    // the empty value's zero anchors would collapse the layout.
    if (SafeAreaCore::Data() != SafeAreaData::empty) {
        OnSafeAreaUpdate(SafeAreaCore::Data());
    }
    Subscribe(SafeAreaCore::OnUpdated(), [this](SafeAreaData data) { OnSafeAreaUpdate(data); });
}

float SafeAreaBase::PixelsPerCanvasUnit() const {
    const Engine::Canvas* canvas = GetGameObject()->GetComponentInParent<Engine::Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

}  // namespace Brisko::UI::SafeArea
