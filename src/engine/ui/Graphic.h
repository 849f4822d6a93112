#pragma once
// Something a UI element draws: a colour, whether pointers hit it, and how it turns into render items.
// Setters of what a graphic draws mark the frame (Shown, Moving), so the UI is drawn again only then.

#include "engine/base/Math.h"
#include "engine/runtime/Redraw.h"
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
    // Colours fade and flash: a change is drawn at once, like a move.
    void SetColor(Color color) { Moving(_color, color); }
    // Whether pointers stop at this element (labels and decorations usually let them through).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    virtual void Draw(const GraphicDrawContext& context) = 0;

protected:
    // Assigns what Draw reads and marks the change (a one-off change: drawn at the idle rate).
    template <class T, class U>
    static void Shown(T& field, U&& value) {
        Redraw::Assign(field, std::forward<U>(value), Redraw::Ui);
    }
    // The same for what may change every frame (drawn at once).
    template <class T>
    static void Moving(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            Redraw::Moving(Redraw::Ui);
        }
    }

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace Engine::UI
