#pragma once
// A filled shape or a picture. Without a sprite it draws a rounded rectangle with an optional border,
// drop shadow, a darker "lip" below the face (the chunky look of the game's buttons) and a soft gloss
// band on the upper part of the face. With a sprite it draws the picture tinted by the colour.
//
// (Engine::Image is the pixel buffer of the renderer; this component is Engine::UI::Image.)

#include "engine/render/RenderList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace Engine::UI {

class Image : public Graphic, public ILayoutElement {
public:
    ILayoutElement* AsLayoutElement() override { return this; }

    // The sprite's registered name (see Sprites); empty for a plain shape. A missing sprite draws nothing
    // but the shape's colour is not drawn either, so a missing icon leaves a gap rather than a block.
    const std::string& Sprite() const { return _spriteName; }
    void SetSprite(std::string name);
    // A picture cut from a texture, in place of a named sprite (an invalid one draws nothing, as a
    // missing name does). Setting a name drops it.
    const UI::Sprite& Picture() const { return _picture; }
    void SetSprite(UI::Sprite sprite);
    // Keeps the picture's proportions inside the rectangle.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { Shown(_preserveAspect, preserve); }

    CornerRadii Radii() const { return _radii; }
    void SetRadii(CornerRadii radii) { Shown(_radii, radii); }
    void SetCornerRadius(float radius) { Shown(_radii, CornerRadii::All(radius)); }
    // A radius of half the height, whatever the size (pills and round buttons).
    bool Pill() const { return _pill; }
    void SetPill(bool pill) { Shown(_pill, pill); }
    float BorderWidth() const { return _borderWidth; }
    Color BorderColor() const { return _borderColor; }
    void SetBorder(float width, Color color) {
        Shown(_borderWidth, width);
        Shown(_borderColor, color);
    }
    const DropShadow& Shadow() const { return _shadow; }
    void SetShadow(DropShadow shadow) { Shown(_shadow, shadow); }
    bool ShadowVisible() const { return _shadowVisible; }
    void SetShadowVisible(bool visible) { Shown(_shadowVisible, visible); }
    float LipHeight() const { return _lipHeight; }
    Color LipColor() const { return _lipColor; }
    void SetLip(float height, Color color) {
        Shown(_lipHeight, height);
        Shown(_lipColor, color);
    }
    // Lowers the top of the face (a pressed button sinks into its lip).
    float Sink() const { return _sink; }
    void SetSink(float sink) { Moving(_sink, sink); }
    // Opacity of the white gloss band (0: none).
    float Gloss() const { return _gloss; }
    void SetGloss(float gloss) { Shown(_gloss, gloss); }
    // Fraction of the width drawn from the left (progress bars).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Moving(_fillAmount, Clamp01(amount)); }

    // The colour the state of a button multiplies in (white: none).
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { Moving(_tint, tint); }

    void Draw(const GraphicDrawContext& context) override;

    // The sprite's pixel size is its preferred size.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    bool HasSprite() const { return !_spriteName.empty() || _picture.texture != nullptr; }
    // The texture to draw (nullptr: none); a cut sprite draws _picture.Uv() of it.
    std::shared_ptr<const Engine::Image> ResolvedSprite();
    Vector2 SpriteSize();

    std::string _spriteName;
    UI::Sprite _picture;
    std::shared_ptr<const Engine::Image> _sprite;
    bool _spriteResolved = true;
    bool _preserveAspect = false;
    CornerRadii _radii;
    bool _pill = false;
    float _borderWidth = 0;
    Color _borderColor = Color::Clear();
    DropShadow _shadow;
    bool _shadowVisible = true;
    float _lipHeight = 0;
    Color _lipColor = Color::Clear();
    float _sink = 0;
    float _gloss = 0;
    float _fillAmount = 1;
    Color _tint = Color::White();
};

}  // namespace Engine::UI
