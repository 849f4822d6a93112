#include "engine/render/RenderList.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cassert>

namespace Engine {

void RenderList::Clear() {
    _clearColor = Color::Black();
    _hasCamera = false;
    _camera = {};
    _light = {};
    _meshes.clear();
    _items.clear();
    _rects.clear();
    _images.clear();
    _texts.clear();
    _glyphs.clear();
    _clips.clear();
    _clipStack.clear();
    _opacityStack.clear();
    _opacity = 1;
}

void RenderList::SetCamera(const Camera3D& camera) {
    _camera = camera;
    _hasCamera = true;
}

void RenderList::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& world, Color color, bool unlit) {
    if (!mesh) {
        Log::Error("RenderList: mesh draw without a mesh ignored");
        return;
    }
    _meshes.push_back({std::move(mesh), world, color, unlit});
}

void RenderList::PushOpacity(float opacity) {
    _opacityStack.push_back(_opacity);
    _opacity *= Clamp01(opacity);
}

void RenderList::PopOpacity() {
    assert(!_opacityStack.empty() && "RenderList::PopOpacity without a matching PushOpacity");
    if (_opacityStack.empty()) {
        Log::Error("RenderList: PopOpacity without PushOpacity ignored");
        return;
    }
    _opacity = _opacityStack.back();
    _opacityStack.pop_back();
}

Rect RenderList::CurrentClip() const {
    return _clipStack.empty() ? Rect(-1e9f, -1e9f, 2e9f, 2e9f) : _clipStack.back();
}

void RenderList::PushClip(Rect rect) {
    if (!_clipStack.empty()) {
        const Rect& outer = _clipStack.back();
        const float x0 = std::max(rect.XMin(), outer.XMin()), y0 = std::max(rect.YMin(), outer.YMin());
        const float x1 = std::min(rect.XMax(), outer.XMax()), y1 = std::min(rect.YMax(), outer.YMax());
        rect = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    _clipStack.push_back(rect);
    _clips.push_back(rect);
    AddItem(UiItemKind::PushClip, 1, _clips.size() - 1);
}

void RenderList::PopClip() {
    assert(!_clipStack.empty() && "RenderList::PopClip without a matching PushClip");
    if (_clipStack.empty()) {
        Log::Error("RenderList: PopClip without PushClip ignored");
        return;
    }
    _clipStack.pop_back();
    AddItem(UiItemKind::PopClip, 1, 0);
}

void RenderList::AddItem(UiItemKind kind, float opacity, size_t index) {
    _items.push_back({kind, _opacity * Clamp01(opacity), static_cast<std::uint32_t>(index)});
}

void RenderList::DrawRoundedRect(const RoundedRect& rect, float opacity) {
    _rects.push_back(rect);
    AddItem(UiItemKind::RoundedRect, opacity, _rects.size() - 1);
}

void RenderList::DrawRect(Rect rect, Color fill, float radius, float opacity) {
    RoundedRect r;
    r.rect = rect;
    r.radii = CornerRadii::All(radius);
    r.fill = fill;
    DrawRoundedRect(r, opacity);
}

void RenderList::DrawImage(const ImageDraw& image, float opacity) {
    if (!image.image || image.image->Empty()) {
        Log::Error("RenderList: image draw without pixels ignored");
        return;
    }
    _images.push_back(image);
    AddItem(UiItemKind::Image, opacity, _images.size() - 1);
}

void RenderList::DrawText(Font& font, float size, Vector2 origin, Color color, std::string_view utf8,
                          float opacity) {
    const size_t first = _glyphs.size();
    font.Layout(utf8, size, origin, _glyphs);
    if (_glyphs.size() == first) {
        return;
    }
    _texts.push_back({font.Atlas().Texture(), color, static_cast<std::uint32_t>(first),
                      static_cast<std::uint32_t>(_glyphs.size() - first)});
    AddItem(UiItemKind::Text, opacity, _texts.size() - 1);
}

}  // namespace Engine
