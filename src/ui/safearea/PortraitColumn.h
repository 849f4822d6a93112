#pragma once
// Keeps a screen's rectangle a portrait column, centred, over its parent's whole height: as wide as the
// parent on a phone, no wider than `width` canvas units in a landscape window, so its bars line up with the
// popup sheets above them and the room shows on both sides. Follows the parent as the window is resized.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::SafeArea {

class PortraitColumn : public Engine::Component {
public:
    explicit PortraitColumn(float width) : _width(width) {}

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float _width;
    float _parentWidth = -1;
    Engine::Ref<Engine::RectTransform> _rect;
};

}  // namespace Brisko::UI::SafeArea
