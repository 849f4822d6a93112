/*
 * Draws either a sprite or a rounded plate with optional lip, shadow, border and gloss. A sprite
 * is given directly as a picture or by a name that is looked up when first needed, and a picture
 * with a texture takes precedence. The preferred size comes from the sprite, so both setters mark
 * the layout dirty as well as requesting a redraw. Draw works in screen units, multiplying the
 * style lengths by the context's scale.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Sprites.h"

#include <algorithm>

namespace Engine::UI {

namespace {
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

CornerRadii Scaled(CornerRadii r, float s, float maxRadius) {
    // Scales first, then limits: radius 20 at scale 1.5 with a maximum of 18 becomes 18.
    auto clampR = [&](float v) { return std::clamp(v * s, 0.0f, maxRadius); };
    return {clampR(r.bottomLeft), clampR(r.bottomRight), clampR(r.topRight), clampR(r.topLeft)};
}
}  // namespace

void Image::SetSprite(std::string name) {
    // The same name is a no-op only while no picture overrides it; otherwise the picture still has
    // to be dropped.
    if (name == _spriteName && !_picture.texture) {
        return;
    }
    _spriteName = std::move(name);
    _picture = {};
    _sprite.reset();
    // An empty name needs no lookup and counts as resolved.
    _spriteResolved = _spriteName.empty();
    Redraw::Changed(Redraw::Ui);
    SetLayoutDirty();
}

void Image::SetSprite(UI::Sprite sprite) {
    _spriteName.clear();
    _sprite.reset();
    _spriteResolved = true;
    _picture = std::move(sprite);
    Redraw::Changed(Redraw::Ui);
    SetLayoutDirty();
}

std::shared_ptr<const Engine::Image> Image::ResolvedSprite() {
    if (_picture.texture) {
        return _picture.Valid() ? _picture.texture : nullptr;
    }
    // A sprite registered after the first look is picked up then.
    if (!_spriteResolved || (!_sprite && !_spriteName.empty() && Sprites::Has(_spriteName))) {
        // A failed lookup is remembered too; it is repeated only once the name is known to
        // Sprites.
        _sprite = Sprites::Get(_spriteName);
        _spriteResolved = true;
    }
    return _sprite;
}

Vector2 Image::SpriteSize() {
    if (_picture.texture) {
        // A picture may cover only part of its texture, so its own rectangle gives the size.
        return _picture.Valid() ? _picture.rect.Size() : Vector2{};
    }
    const auto sprite = ResolvedSprite();
    return sprite ? Vector2{static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())}
                  : Vector2{};
}

float Image::PreferredWidth() const {
    // The cast is needed because asking for the size may fill the cached sprite.
    return const_cast<Image*>(this)->SpriteSize().x;
}

float Image::PreferredHeight() const {
    return const_cast<Image*>(this)->SpriteSize().y;
}

void Image::Draw(const GraphicDrawContext& context) {
    const Color color = Multiply(GetColor(), _tint);
    const float s = context.scale;
    Rect rect = context.screenRect;
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (_fillAmount < 1) {
        rect.width *= _fillAmount;
        if (rect.width <= 0) {
            return;
        }
    }

    if (HasSprite()) {
        const auto sprite = ResolvedSprite();
        if (!sprite || color.a <= 0) {
            return;
        }
        ImageDraw draw;
        draw.rect = rect;
        draw.uv = _picture.Uv();
        if (const Vector2 size = SpriteSize(); _preserveAspect && size.x > 0 && size.y > 0) {
            const float aspect = size.x / size.y;
            // Takes the largest size that fits both ways, then centres it: a 200 by 100 sprite in
            // a 300 by 100 rectangle stays 200 wide and moves 50 to the right.
            const float w = std::min(rect.width, rect.height * aspect);
            const float h = w / aspect;
            draw.rect = Rect(rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h);
        }
        draw.image = sprite;
        draw.tint = color;
        draw.radii = Scaled(_radii, s, std::min(draw.rect.width, draw.rect.height) / 2);
        context.list.DrawImage(draw, context.opacity);
        return;
    }

    // The lip is limited first and the sink gets at most what remains, so the face height cannot
    // go negative. Height 40 with lip 6 and sink 4 leaves a face of 30 on a slab of 36.
    const float lip = std::clamp(_lipHeight * s, 0.0f, rect.height);
    const float sink = std::clamp(_sink * s, 0.0f, rect.height - lip);
    const float maxRadius = std::min(rect.width, rect.height - sink) / 2;
    const CornerRadii radii = _pill ? CornerRadii::All(maxRadius) : Scaled(_radii, s, maxRadius);
    DropShadow shadow;
    if (_shadowVisible && _shadow.Visible()) {
        shadow = {_shadow.offset * s, _shadow.blur * s, _shadow.color};
    }

    // The lip is the darker slab the face sits on; it carries the shadow when there is one.
    const Rect face(rect.x, rect.y + lip, rect.width, rect.height - lip - sink);
    if (lip > 0 && _lipColor.a > 0) {
        RoundedRect slab;
        slab.rect = Rect(rect.x, rect.y, rect.width, rect.height - sink);
        slab.radii = radii;
        slab.fill = Multiply(_lipColor, _tint);
        slab.shadow = shadow;
        context.list.DrawRoundedRect(slab, context.opacity);
        // Cleared so that the face does not cast the same shadow a second time.
        shadow = {};
    }
    RoundedRect body;
    body.rect = face;
    body.radii = radii;
    body.fill = color;
    body.borderWidth = _borderWidth * s;
    body.borderColor = Multiply(_borderColor, _tint);
    body.shadow = shadow;
    // A body with no fill, border or shadow is not submitted at all.
    if (color.a > 0 || body.borderWidth > 0 || shadow.Visible()) {
        context.list.DrawRoundedRect(body, context.opacity);
    }
    if (_gloss > 0 && face.height > 8 * s) {
        // A lighter band over the upper part of the face, inset from the edges.
        const float inset = std::max(3.0f * s, face.height * 0.07f);
        RoundedRect band;
        // For a face of 100 by 50 at scale 1 the inset is 3.5, so the band is 88.8 by 20.5, starts
        // 26 above the face's bottom and ends 3.5 below its top.
        band.rect = Rect(face.x + inset * 1.6f, face.y + face.height * 0.52f, face.width - inset * 3.2f,
                         face.height * 0.48f - inset);
        const float bandRadius = std::min(band.rect.width, band.rect.height) / 2;
        band.radii =
            CornerRadii::All(std::min(bandRadius, std::max(radii.topLeft - inset, band.rect.height / 2)));
        band.fill = Color(1, 1, 1, _gloss * color.a);
        // The insets can use up a narrow face entirely, leaving a width of zero or less.
        if (band.rect.width > 0 && band.rect.height > 0) {
            context.list.DrawRoundedRect(band, context.opacity);
        }
    }
}

}  // namespace Engine::UI
