#pragma once
// Pins the chosen edges of its rectangle's anchors to the safe rectangle; an edge switched off stays at the
// screen's edge. Meant for a rectangle whose parent covers the screen.

#include "engine/scene/Object.h"
#include "ui/safearea/SafeAreaBase.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::SafeArea {

class SafeArea : public SafeAreaBase {
public:
    void OnSafeAreaUpdate(SafeAreaData data) override;

    // Authoring, before the component is created.
    void SetEdges(bool top, bool bottom, bool left, bool right) {
        _top = top;
        _bottom = bottom;
        _left = left;
        _right = right;
    }

protected:
    void Awake() override;

private:
    bool _top = true;
    bool _bottom = true;
    bool _left = true;
    bool _right = true;
    Engine::Ref<Engine::RectTransform> _root;
};

}  // namespace Brisko::UI::SafeArea
