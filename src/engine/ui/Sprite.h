#pragma once
// A picture for UI images: a rectangle of a texture and the point of that rectangle that stands for its
// place. The rectangle is in the texture's pixels with the origin at its bottom-left corner, y up (the
// engine's screen convention); the pivot is a fraction of the rectangle's size.

#include "engine/base/Math.h"
#include "engine/render/Image.h"

#include <memory>

namespace Engine::UI {

struct Sprite {
    std::shared_ptr<const Engine::Image> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};

    // A texture with pixels and a rectangle of positive size inside it.
    bool Valid() const {
        return texture && !texture->Empty() && rect.width > 0 && rect.height > 0 && rect.x >= 0 &&
               rect.y >= 0 && rect.XMax() <= static_cast<float>(texture->Width()) &&
               rect.YMax() <= static_cast<float>(texture->Height());
    }
    // The rectangle as texture coordinates (0..1, origin bottom-left); the whole texture when not Valid.
    Rect Uv() const {
        if (!Valid()) {
            return {0, 0, 1, 1};
        }
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
    }
};

}  // namespace Engine::UI
