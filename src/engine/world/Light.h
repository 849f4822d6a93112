#pragma once
// A directional light shines along its object's +z axis; a point light from its object's position out to its
// range. The first enabled light of each kind lights the world.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light() = default;

    LightType Type() const { return _type; }
    void SetType(LightType type) { Redraw::Assign(_type, type, Redraw::World); }
    // How far a point light reaches, world units.
    float Range() const { return _range; }
    void SetRange(float range) { Redraw::Assign(_range, std::max(0.0f, range), Redraw::World); }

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
    LightType _type = LightType::Directional;
    float _range = 10;
    Color _color = Color::White();
    float _intensity = 1;
    Color _ambient{0.35f, 0.35f, 0.4f, 1};
};

}  // namespace Engine
