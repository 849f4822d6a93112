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
    _pointLight = {};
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

void RenderList::Append(const RenderList& part) {
    if (part._hasCamera) {
        SetCamera(part._camera);
        _light = part._light;
        _pointLight = part._pointLight;
    }
    _meshes.insert(_meshes.end(), part._meshes.begin(), part._meshes.end());
    const auto rects = static_cast<std::uint32_t>(_rects.size());
    const auto images = static_cast<std::uint32_t>(_images.size());
    const auto texts = static_cast<std::uint32_t>(_texts.size());
    const auto clips = static_cast<std::uint32_t>(_clips.size());
    const auto glyphs = static_cast<std::uint32_t>(_glyphs.size());
    _rects.insert(_rects.end(), part._rects.begin(), part._rects.end());
    _images.insert(_images.end(), part._images.begin(), part._images.end());
    _clips.insert(_clips.end(), part._clips.begin(), part._clips.end());
    _glyphs.insert(_glyphs.end(), part._glyphs.begin(), part._glyphs.end());
    for (TextRun run : part._texts) {
        run.firstGlyph += glyphs;
        _texts.push_back(std::move(run));
    }
    for (UiItem item : part._items) {
        switch (item.kind) {
            case UiItemKind::RoundedRect:
                item.index += rects;
                break;
            case UiItemKind::Image:
                item.index += images;
                break;
            case UiItemKind::Text:
                item.index += texts;
                break;
            case UiItemKind::PushClip:
                item.index += clips;
                break;
            case UiItemKind::PopClip:
                break;
        }
        _items.push_back(item);
    }
}

std::optional<size_t> RenderList::OpaqueCover(Vector2 surface) const {
    const auto covers = [surface](const Rect& r, const CornerRadii& radii) {
        return r.XMin() <= 0 && r.YMin() <= 0 && r.XMax() >= surface.x && r.YMax() >= surface.y &&
               radii == CornerRadii{};
    };
    std::optional<size_t> cover;
    int clipDepth = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        const UiItem& item = _items[i];
        if (item.kind == UiItemKind::PushClip) {
            ++clipDepth;
        } else if (item.kind == UiItemKind::PopClip) {
            --clipDepth;
        } else if (clipDepth == 0 && item.opacity >= 1) {
            if (item.kind == UiItemKind::RoundedRect) {
                const RoundedRect& r = _rects[item.index];
                if (covers(r.rect, r.radii) && r.fill.a >= 1 &&
                    (r.borderWidth <= 0 || r.borderColor.a >= 1)) {
                    cover = i;
                }
            } else if (item.kind == UiItemKind::Image) {
                const ImageDraw& d = _images[item.index];
                if (covers(d.rect, d.radii) && d.tint.a >= 1 && d.image->Opaque()) {
                    cover = i;
                }
            }
        }
    }
    return cover;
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
    _images.back().revision = image.image->Revision();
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
                      static_cast<std::uint32_t>(_glyphs.size() - first), font.Atlas().Generation()});
    AddItem(UiItemKind::Text, opacity, _texts.size() - 1);
}

}  // namespace Engine
