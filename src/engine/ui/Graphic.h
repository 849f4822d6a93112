#pragma once
// Something a UI element draws: a colour, whether pointers hit it, and how it turns into render items.

#include "engine/base/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {
class RenderList;
}

namespace Engine::UI {

// What a graphic needs to draw itself: the frame, its rectangle on screen, pixels per canvas unit and the
// opacity of the groups above it.
struct GraphicDrawContext {
    RenderList& list;
    Rect screenRect;
    float scale = 1;
    float opacity = 1;
};

class Graphic : public UIBehaviour {
public:
    Graphic* AsGraphic() override { return this; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Whether pointers stop at this element (labels and decorations usually let them through).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    virtual void Draw(const GraphicDrawContext& context) = 0;

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace Engine::UI
