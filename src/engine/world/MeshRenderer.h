#pragma once
// Draws the MeshFilter's mesh of its object with one colour, lit by the scene's light (or unlit), while
// it is enabled on an active object whose layer the camera draws.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Color color, bool unlit = false) : _color(color), _unlit(unlit) {}

    Color GetColor() const { return _color; }
    void SetColor(Color color) {
        // Colours flash and fade: drawn at once, like a move.
        if (!(color == _color)) {
            _color = color;
            Redraw::Moving(Redraw::World);
        }
    }
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { Redraw::Assign(_unlit, unlit, Redraw::World); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    bool _unlit = false;
};

}  // namespace Engine
