#pragma once
// Text in the world that always faces the camera (a label drawn upright on the screen at the projected
// place of its object, sized by distance like the world around it). Lines break at '\n'.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <string>

namespace Engine {

enum class TextMeshAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class TextMesh : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { Redraw::Assign(_text, std::move(text), Redraw::World); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { Redraw::Assign(_color, color, Redraw::World); }
    // Height of one em in world units (times the object's vertical scale).
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { Redraw::Assign(_characterSize, std::max(0.0f, size), Redraw::World); }
    // Which point of the text block sits on the object.
    TextMeshAnchor Anchor() const { return _anchor; }
    void SetAnchor(TextMeshAnchor anchor) { Redraw::Assign(_anchor, anchor, Redraw::World); }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { Redraw::Assign(_bold, bold, Redraw::World); }
    // An edge of this colour around every glyph, its width a fraction of the character size (so it keeps
    // its weight at any distance); the text then reads over bright and busy backgrounds alike. The outline
    // fades with the text (its alpha is multiplied by the text colour's).
    Color OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutline(Color color, float width) {
        Redraw::Assign(_outlineColor, color, Redraw::World);
        Redraw::Assign(_outlineWidth, std::clamp(width, 0.0f, 0.5f), Redraw::World);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _text;
    Color _color = Color::White();
    float _characterSize = 0.25f;
    TextMeshAnchor _anchor = TextMeshAnchor::MiddleCenter;
    bool _bold = false;
    Color _outlineColor = Color::Clear();
    float _outlineWidth = 0;
};

}  // namespace Engine
