#pragma once
// A directional light: it shines along its object's +z axis. The first enabled light lights the world.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {

class Light : public Component {
public:
    Light() = default;

    Color GetColor() const { return _color; }
    void SetColor(Color color) { Redraw::Assign(_color, color, Redraw::World); }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) {
        Redraw::Assign(_intensity, std::max(0.0f, intensity), Redraw::World);
    }
    // Light that reaches every surface, whatever its facing.
    Color Ambient() const { return _ambient; }
    void SetAmbient(Color ambient) { Redraw::Assign(_ambient, ambient, Redraw::World); }
    Vector3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    float _intensity = 1;
    Color _ambient{0.35f, 0.35f, 0.4f, 1};
};

}  // namespace Engine
