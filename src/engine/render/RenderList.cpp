/*
 * Records a frame as flat lists that a backend can walk later. A 2D draw call first stores its
 * data in the list of its kind and then adds an item with the index of that data and its final
 * opacity, so the order of the items alone decides what lies on top. The opacity and clip stacks
 * matter only while recording: their effect is written into the items and clip rectangles at once.
 * Append joins two recordings by shifting the indices, and OpaqueCover reads the finished items.
 */
#include "engine/render/RenderList.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>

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
    _quads.clear();
    _clips.clear();
    // The stacks are emptied too, so a push left open in one frame cannot dim or clip the next.
    _clipStack.clear();
    _opacityStack.clear();
    _opacity = 1;
}

// `part` must be another list, since a vector cannot insert its own range. Its items keep the
// opacities and clip rectangles they were recorded with; groups and clips open in this list are
// not worked into them.
void RenderList::Append(const RenderList& part) {
    if (part._hasCamera) {
        SetCamera(part._camera);
        // The light comes along only with a camera; a part without one leaves both as they are.
        _light = part._light;
    }
    _meshes.insert(_meshes.end(), part._meshes.begin(), part._meshes.end());
    // The sizes before the insertions are the offsets for the part's indices: if this list holds 3
    // rects, the part's rect 0 becomes rect 3. Reading them after the inserts would shift too far.
    const auto rects = static_cast<std::uint32_t>(_rects.size());
    const auto images = static_cast<std::uint32_t>(_images.size());
    const auto texts = static_cast<std::uint32_t>(_texts.size());
    const auto clips = static_cast<std::uint32_t>(_clips.size());
    const auto glyphs = static_cast<std::uint32_t>(_glyphs.size());
    const auto quads = static_cast<std::uint32_t>(_quads.size());
    _rects.insert(_rects.end(), part._rects.begin(), part._rects.end());
    _images.insert(_images.end(), part._images.begin(), part._images.end());
    _clips.insert(_clips.end(), part._clips.begin(), part._clips.end());
    _glyphs.insert(_glyphs.end(), part._glyphs.begin(), part._glyphs.end());
    _quads.insert(_quads.end(), part._quads.begin(), part._quads.end());
    for (TextRun run : part._texts) {
        // Text is indirect twice: the item points to a run, and the run to its first glyph, so
        // both need an offset.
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
            case UiItemKind::Quad:
                item.index += quads;
                break;
            // A pop refers to no data, so its index stays.
            case UiItemKind::PopClip:
                break;
        }
        _items.push_back(item);
    }
}

std::optional<size_t> RenderList::OpaqueCover(Vector2 surface) const {
    // Rounded corners would leave the surface's corners uncovered, so only square ones count. On
    // an 800x600 surface the rect must reach from 0,0 or less to 800,600 or more.
    const auto covers = [surface](const Rect& r, const CornerRadii& radii) {
        return r.XMin() <= 0 && r.YMin() <= 0 && r.XMax() >= surface.x && r.YMax() >= surface.y &&
               radii == CornerRadii{};
    };
    std::optional<size_t> cover;
    // Items inside any clip are passed over, even if that clip spans the surface. This may miss a
    // cover but never reports a false one.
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
                // The border lies inside the rect, so a translucent one disqualifies it even when
                // the fill is opaque.
                if (covers(r.rect, r.radii) && r.fill.a >= 1 &&
                    (r.borderWidth <= 0 || r.borderColor.a >= 1)) {
                    cover = i;
                }
            } else if (item.kind == UiItemKind::Image) {
                const ImageDraw& d = _images[item.index];
                // Opaque() comes last because it may have to look at the pixels; the cheap tests
                // rule out most draws first. DrawImage records no null picture, so the pointer
                // needs no check here.
                if (covers(d.rect, d.radii) && d.tint.a >= 1 && d.image->Opaque()) {
                    cover = i;
                }
            }
        }
    }
    // A later match replaces an earlier one, so the result is the topmost cover and hides the
    // most.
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
    // The list shares ownership, so the mesh stays alive until Clear even if the caller lets go of
    // it.
    _meshes.push_back({std::move(mesh), world, color, unlit});
}

// Saves the old product instead of dividing on the way out, which could not undo an opacity of 0.
// Two nested groups of 0.5 give 0.25, and the first pop restores exactly 0.5.
void RenderList::PushOpacity(float opacity) {
    _opacityStack.push_back(_opacity);
    _opacity *= Clamp01(opacity);
}

void RenderList::PopOpacity() {
    // A debug build stops here; with asserts compiled out, the extra pop is logged and the opacity
    // stays as it was.
    assert(!_opacityStack.empty() && "RenderList::PopOpacity without a matching PushOpacity");
    if (_opacityStack.empty()) {
        Log::Error("RenderList: PopOpacity without PushOpacity ignored");
        return;
    }
    _opacity = _opacityStack.back();
    _opacityStack.pop_back();
}

Rect RenderList::CurrentClip() const {
    // Without a clip the answer is a rectangle reaching 1e9 pixels each way, so callers can
    // intersect with it without a special case.
    return _clipStack.empty() ? Rect(-1e9f, -1e9f, 2e9f, 2e9f) : _clipStack.back();
}

void RenderList::PushClip(Rect rect) {
    if (!_clipStack.empty()) {
        const Rect& outer = _clipStack.back();
        const float x0 = std::max(rect.XMin(), outer.XMin()), y0 = std::max(rect.YMin(), outer.YMin());
        const float x1 = std::min(rect.XMax(), outer.XMax()), y1 = std::min(rect.YMax(), outer.YMax());
        // Clips that do not meet give a size of 0, not a negative one. With an outer clip of
        // 0..100 in x and a pushed one of 150..200, x0 = 150 and x1 = 100, so the width becomes 0.
        rect = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    // The stack is for nesting while recording and shrinks again on PopClip; _clips keeps every
    // rectangle, because the items refer to it by index.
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
    // The 0 is only a filler, as a pop has no rectangle.
    AddItem(UiItemKind::PopClip, 1, 0);
}

void RenderList::AddItem(UiItemKind kind, float opacity, size_t index) {
    // The group opacity is multiplied in now, so later pushes and pops do not affect items already
    // recorded. Callers store the data first and pass the index of that last entry.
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
    // Replaces whatever revision the caller's struct held with the picture's present one.
    _images.back().revision = image.image->Revision();
    AddItem(UiItemKind::Image, opacity, _images.size() - 1);
}

Rect UiQuad::Bounds() const {
    // Starts from the first corner, so the result holds for corners in any order or rotation.
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void RenderList::DrawLine(Vector2 from, Vector2 to, float width, Color color, float opacity) {
    const Vector2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A NaN width would pass the `<= 0` test, hence the finite checks; a line that fails them is
    // dropped silently.
    if (!std::isfinite(length) || !std::isfinite(width) || width <= 0) {
        return;
    }
    // Along the segment and across it; a point draws as a dot.
    const Vector2 along = length > 0 ? Vector2{d.x / length, d.y / length} : Vector2{1, 0};
    // The direction turned a quarter left, with y growing upward.
    const Vector2 across{-along.y, along.x};
    const Vector2 center{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // The round ends reach half the width past the points; one more pixel holds the anti-aliased edge.
    const Vector2 half{length / 2 + width / 2, width / 2};
    // From (0,0) to (10,0) with width 4, half is (7,2) and reach is (8,3), so the quad spans
    // (-3,-3) to (13,3).
    const Vector2 reach{half.x + 1, half.y + 1};
    UiQuad quad;
    const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        const float u = signs[k][0] * reach.x, v = signs[k][1] * reach.y;
        quad.corners[k] = {center.x + along.x * u + across.x * v, center.y + along.y * u + across.y * v};
        quad.local[k] = {u, v};
    }
    // The shape's own size, not the padded reach: the extra pixel must lie outside the box for the
    // edge to fade there.
    quad.halfSize = half;
    quad.radius = width / 2;
    quad.color = color;
    _quads.push_back(quad);
    AddItem(UiItemKind::Quad, opacity, _quads.size() - 1);
}

void RenderList::DrawPolyline(std::span<const Vector2> points, float width, Color color, float opacity) {
    // Starting at 1 means an empty span or a single point draws nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        DrawLine(points[i - 1], points[i], width, color, opacity);
    }
}

void RenderList::DrawArea(std::span<const Vector2> points, float baseline, Color color, float opacity) {
    // Far larger than any surface: the local box never ends inside the slice, so it is filled whole.
    constexpr float Unbounded = 1e7f;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector2 a = points[i - 1], b = points[i];
        // Points must run from left to right: a vertical or backward segment is skipped, as is one
        // with a value that is not finite, and the others are still drawn.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
            !std::isfinite(baseline) || b.x <= a.x) {
            continue;
        }
        UiQuad quad;
        quad.corners[0] = {a.x, baseline};
        // The next segment starts with this same point as its a, so neighbours share the edge down
        // to the baseline exactly.
        quad.corners[1] = a;
        quad.corners[2] = b;
        quad.corners[3] = {b.x, baseline};
        quad.halfSize = {Unbounded, Unbounded};
        quad.color = color;
        _quads.push_back(quad);
        AddItem(UiItemKind::Quad, opacity, _quads.size() - 1);
    }
}

void RenderList::DrawText(Font& font, float size, Vector2 origin, Color color, std::string_view utf8,
                          float opacity, float grow) {
    // Layout appends to the common glyph list, so the run is whatever was added from here on.
    const size_t first = _glyphs.size();
    font.Layout(utf8, size, origin, _glyphs, grow);
    // Text that yields no glyphs leaves neither a run nor an item.
    if (_glyphs.size() == first) {
        return;
    }
    // The atlas is read after Layout, which may add glyphs to it; texture and generation then
    // match the places just recorded.
    _texts.push_back({font.Atlas().Texture(), color, static_cast<std::uint32_t>(first),
                      static_cast<std::uint32_t>(_glyphs.size() - first), font.Atlas().Generation()});
    AddItem(UiItemKind::Text, opacity, _texts.size() - 1);
}

void RenderList::DrawOutlinedText(Font& font, float size, Vector2 origin, Color color, Color outlineColor,
                                  float outline, std::string_view utf8, float opacity) {
    // The grown copy is recorded first, so the text proper lies on top of it.
    if (outlineColor.a > 0 && outline > 0) {
        DrawText(font, size, origin, outlineColor, utf8, opacity, outline);
    }
    DrawText(font, size, origin, color, utf8, opacity);
}

}  // namespace Engine
