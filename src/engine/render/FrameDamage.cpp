/*
 * Reduces the differences between two render lists to a few whole-pixel rectangles. CompareFrames
 * first looks for changes that spoil the whole surface, then pairs the UI items and the meshes of
 * both lists through MatchInOrder, and each mismatch hands its bounds to FrameDamage::Add. Add
 * clips and merges, and once the damage is full it stays full, so later calls return at once.
 * DamageHistory feeds the rectangles of earlier frames through the same Add to find what an older
 * back buffer lacks. Its Repair belongs to each presented frame exactly once, since a frame's
 * place in the history stands for its age.
 */
#include "engine/render/FrameDamage.h"

#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace Engine {

namespace {

// Damage that covers more than this share of the surface is drawn whole (one pass, no bookkeeping).
constexpr float FullShare = 0.6f;

float Area(const Rect& r) {
    return r.width * r.height;
}

// The gap between the two counts as well, and an empty rectangle still pulls the result towards
// its corner: an empty one at (0, 0) joined with 10x10 at (100, 100) gives 110x110. Bounds
// therefore starts a text run from its first glyph, not from an empty rectangle.
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.XMin(), b.XMin()), y0 = std::min(a.YMin(), b.YMin());
    const float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give a size of 0, not a negative one: x 0..10 against 20..30 has x0
// = 20 and x1 = 10, so the width is clamped to 0.
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Two NaNs count as equal, or an item with a NaN coordinate would differ from itself in every
// frame. NaN against a number is a difference.
bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance || (std::isnan(a) && std::isnan(b));
}

bool Near(const Rect& a, const Rect& b, float tolerance) {
    return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.width, b.width, tolerance) &&
           Near(a.height, b.height, tolerance);
}

bool Near(const CornerRadii& a, const CornerRadii& b, float tolerance) {
    return Near(a.bottomLeft, b.bottomLeft, tolerance) && Near(a.bottomRight, b.bottomRight, tolerance) &&
           Near(a.topRight, b.topRight, tolerance) && Near(a.topLeft, b.topLeft, tolerance);
}

// Colours as the renderer stores them: 8 bits a channel, the item's opacity in the alpha.
bool SameColor(Color a, float opacityA, Color b, float opacityB) {
    // Values that are not finite become 0 first, because rounding a NaN to an integer has no
    // defined result.
    const auto byte = [](float v) {
        return std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255);
    };
    // Only the product of alpha and opacity counts: alpha 1 at opacity 0.5 equals alpha 0.5 at
    // opacity 1, both 128 after rounding.
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b) &&
           byte(a.a * opacityA) == byte(b.a * opacityB);
}

// Compares bits, not values, so 0 and -0 differ. That errs on the side of drawing again.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Adds to a list the clip of each item, worked out once in order, so that Bounds can be asked for
// any index. It keeps a reference: the list must outlive it.
struct Frame {
    const RenderList& list;
    // The clip each item is drawn in (the whole plane when none).
    std::vector<Rect> clips;

    explicit Frame(const RenderList& l) : list(l) {
        const Rect everywhere(-1e9f, -1e9f, 2e9f, 2e9f);
        std::vector<Rect> stack;
        clips.reserve(l.UiItems().size());
        for (const UiItem& item : l.UiItems()) {
            // Pushing before the clip is recorded and popping after it gives the PushClip and
            // PopClip items themselves the clip they open and close. The innermost clip is taken
            // as stored, without intersecting it with the outer ones here.
            if (item.kind == UiItemKind::PushClip) {
                stack.push_back(l.Clips()[item.index]);
            }
            clips.push_back(stack.empty() ? everywhere : stack.back());
            // A pop without a push is ignored, and the items after it count as unclipped.
            if (item.kind == UiItemKind::PopClip && !stack.empty()) {
                stack.pop_back();
            }
        }
    }

    // Where the item can change pixels (its anti-aliased edge and shadow included), inside its clip.
    Rect Bounds(size_t i) const {
        const UiItem& item = list.UiItems()[i];
        Rect r;
        switch (item.kind) {
            case UiItemKind::RoundedRect: {
                const RoundedRect& shape = list.RoundedRects()[item.index];
                r = Grow(shape.rect, 1);
                if (shape.shadow.Visible()) {
                    const Rect shadow(shape.rect.x + shape.shadow.offset.x,
                                      shape.rect.y + shape.shadow.offset.y, shape.rect.width,
                                      shape.rect.height);
                    // The shadow reaches past its offset rectangle by one and a half times the
                    // blur plus a pixel: a blur of 10 adds 16 pixels on each side. A negative blur
                    // counts as 0, so it cannot shrink the area.
                    r = Union(r, Grow(shadow, std::max(shape.shadow.blur, 0.0f) * 1.5f + 1));
                }
                break;
            }
            case UiItemKind::Image:
                r = Grow(list.Images()[item.index].rect, 1);
                break;
            case UiItemKind::Text: {
                const TextRun& run = list.TextRuns()[item.index];
                for (std::uint32_t g = 0; g < run.glyphCount; ++g) {
                    const Rect& glyph = list.Glyphs()[run.firstGlyph + g].screen;
                    r = g == 0 ? glyph : Union(r, glyph);
                }
                r = Grow(r, 1);
                break;
            }
            case UiItemKind::Quad:
                r = Grow(list.Quads()[item.index].Bounds(), 1);
                break;
            case UiItemKind::PushClip:
                // A clip that moves changes what shows of everything inside it.
                return list.Clips()[item.index];
            case UiItemKind::PopClip:
                // A pop draws nothing itself. A clip that changed is reported by its PushClip
                // item.
                return {};
        }
        // What the clip hides cannot change on screen, so a long list scrolled inside a small
        // panel damages no more than the panel.
        return Intersection(r, clips[i]);
    }
};

// Compares what the items draw, never their indices, which shift as soon as an earlier item of the
// same kind comes or goes. The surrounding clip is not compared here, since a clip that changed
// shows up as a different PushClip item.
bool SameItem(const Frame& a, size_t i, const Frame& b, size_t j, float tolerance) {
    const UiItem& x = a.list.UiItems()[i];
    const UiItem& y = b.list.UiItems()[j];
    if (x.kind != y.kind) {
        return false;
    }
    switch (x.kind) {
        case UiItemKind::RoundedRect: {
            const RoundedRect& p = a.list.RoundedRects()[x.index];
            const RoundedRect& q = b.list.RoundedRects()[y.index];
            // Positions, radii and the shadow's shape get the caller's tolerance, while the border
            // width has a much tighter one of its own, as a small change in it alters the look
            // without moving anything.
            return Near(p.rect, q.rect, tolerance) && Near(p.radii, q.radii, tolerance) &&
                   SameColor(p.fill, x.opacity, q.fill, y.opacity) &&
                   Near(p.borderWidth, q.borderWidth, 0.01f) &&
                   SameColor(p.borderColor, x.opacity, q.borderColor, y.opacity) &&
                   Near(p.shadow.offset.x, q.shadow.offset.x, tolerance) &&
                   Near(p.shadow.offset.y, q.shadow.offset.y, tolerance) &&
                   Near(p.shadow.blur, q.shadow.blur, tolerance) &&
                   SameColor(p.shadow.color, x.opacity, q.shadow.color, y.opacity);
        }
        case UiItemKind::Image: {
            const ImageDraw& p = a.list.Images()[x.index];
            const ImageDraw& q = b.list.Images()[y.index];
            // The same image with another revision counts as changed, because its pixels may have
            // been rewritten in place.
            return p.image == q.image && p.revision == q.revision && Near(p.rect, q.rect, tolerance) &&
                   p.uv == q.uv && SameColor(p.tint, x.opacity, q.tint, y.opacity) &&
                   Near(p.radii, q.radii, tolerance);
        }
        case UiItemKind::Text: {
            const TextRun& p = a.list.TextRuns()[x.index];
            const TextRun& q = b.list.TextRuns()[y.index];
            // The cheap checks come first, and equal glyph counts let the loop below index both
            // runs together.
            if (p.atlas != q.atlas || p.glyphCount != q.glyphCount ||
                !SameColor(p.color, x.opacity, q.color, y.opacity)) {
                return false;
            }
            for (std::uint32_t g = 0; g < p.glyphCount; ++g) {
                const GlyphQuad& m = a.list.Glyphs()[p.firstGlyph + g];
                const GlyphQuad& n = b.list.Glyphs()[q.firstGlyph + g];
                // Equal atlas places mean equal glyphs only within one atlas generation, which
                // CompareFrames has checked before it gets here.
                if (!Near(m.screen, n.screen, tolerance) || m.atlasX != n.atlasX || m.atlasY != n.atlasY ||
                    m.atlasWidth != n.atlasWidth || m.atlasHeight != n.atlasHeight) {
                    return false;
                }
            }
            return true;
        }
        case UiItemKind::Quad: {
            const UiQuad& p = a.list.Quads()[x.index];
            const UiQuad& q = b.list.Quads()[y.index];
            for (int k = 0; k < 4; ++k) {
                if (!Near(p.corners[k].x, q.corners[k].x, tolerance) ||
                    !Near(p.corners[k].y, q.corners[k].y, tolerance)) {
                    return false;
                }
            }
            return Near(p.radius, q.radius, tolerance) && SameColor(p.color, x.opacity, q.color, y.opacity);
        }
        case UiItemKind::PushClip:
            return Near(a.list.Clips()[x.index], b.list.Clips()[y.index], tolerance);
        case UiItemKind::PopClip:
            return true;
    }
    return false;
}

// Matches the elements [a0, a1) of the frame before with [b0, b1) of the frame after, in order: the common
// beginning and end are skipped, the middles are compared pair by pair when they are as long, else everything
// in them is damage. `same(i, j)` compares two elements, `damage(side, index)` reports one (side 0: before,
// 1: after).
template <class Same, class Damage>
void MatchInOrder(size_t a0, size_t a1, size_t b0, size_t b1, Same same, Damage damage) {
    // An item inserted into A B C as A X B C leaves just X: A goes here, B and C go in the loop
    // from the end, and the middle of the earlier frame is empty.
    while (a0 < a1 && b0 < b1 && same(a0, b0)) {
        ++a0;
        ++b0;
    }
    // The range checks keep the end from reaching into the beginning already matched: A A against
    // A matches one A here or above, and the other remains as damage.
    while (a0 < a1 && b0 < b1 && same(a1 - 1, b1 - 1)) {
        --a1;
        --b1;
    }
    // Middles of equal length are taken as the same elements changed in place, so A B C D against
    // A X C Y damages B, X, D and Y but not C.
    if (a1 - a0 == b1 - b0) {
        for (; a0 < a1; ++a0, ++b0) {
            if (!same(a0, b0)) {
                damage(0, a0);
                damage(1, b0);
            }
        }
        return;
    }
    // With unequal lengths there is no telling which element became which, so both middles are
    // damaged whole, even where some elements are alike.
    for (size_t k = a0; k < a1; ++k) {
        damage(0, k);
    }
    for (size_t k = b0; k < b1; ++k) {
        damage(1, k);
    }
}

bool SameCamera(const RenderList& a, const RenderList& b) {
    if (a.HasCamera() != b.HasCamera()) {
        return false;
    }
    // Without a camera in either list, the camera and light values are not looked at.
    if (!a.HasCamera()) {
        return true;
    }
    const Camera3D& p = a.Camera();
    const Camera3D& q = b.Camera();
    const DirectionalLight& l = a.Light();
    const DirectionalLight& m = b.Light();
    // No tolerance here: a camera or light change can affect every pixel of the world, and
    // CompareFrames later projects both lists' meshes with one matrix, which needs equal cameras.
    return SameMatrix(p.view, q.view) && SameMatrix(p.projection, q.projection) && p.viewport == q.viewport &&
           p.clearColor == q.clearColor && p.background == q.background && l.direction == m.direction &&
           l.color == m.color && l.intensity == m.intensity && l.ambient == m.ambient &&
           a.GetPointLight() == b.GetPointLight();
}

// A viewport without width or height stands for the whole surface.
Rect Viewport(const Camera3D& camera, Vector2 surface) {
    const Rect v = camera.viewport;
    return v.width > 0 && v.height > 0 ? v : Rect(0, 0, surface.x, surface.y);
}

// The screen corners of a mesh's bounds; false when a corner is behind the camera (then anything may change).
bool ProjectBounds(const MeshDraw& draw, const Matrix4x4& viewProjection, const Rect& viewport,
                   Vector2 out[8]) {
    const Vector3 lo = draw.mesh->BoundsMin(), hi = draw.mesh->BoundsMax();
    const Matrix4x4 m = viewProjection * draw.world;
    for (int c = 0; c < 8; ++c) {
        // The three bits of c choose low or high on each axis: c = 5 takes hi.x, lo.y and hi.z.
        const Vector4 p = m.Multiply({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1});
        // Written as a negated test so that a NaN w fails too. Dividing by a w near zero or below
        // it would put the corner at a meaningless place.
        if (!(p.w > 1e-4f) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
        // Maps -1..1 to the viewport: in one 800 wide that starts at 0, -1 lands on 0, 0 on 400
        // and 1 on 800.
        out[c] = {viewport.x + (p.x / p.w * 0.5f + 0.5f) * viewport.width,
                  viewport.y + (p.y / p.w * 0.5f + 0.5f) * viewport.height};
    }
    return true;
}

// With all eight corners in front of the camera, the box around their projections also holds
// everything inside the mesh's bounds.
Rect CornersBounds(const Vector2 corners[8]) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int c = 1; c < 8; ++c) {
        x0 = std::min(x0, corners[c].x);
        x1 = std::max(x1, corners[c].x);
        y0 = std::min(y0, corners[c].y);
        y1 = std::max(y1, corners[c].y);
    }
    // Rasterised edges may touch the pixel beyond.
    return Grow(Rect(x0, y0, x1 - x0, y1 - y0), 1);
}

}  // namespace

void FrameDamage::Add(Rect area, Vector2 surface) {
    if (_full) {
        return;
    }
    // Such an area cannot be placed or measured, so the whole surface is drawn instead of missing
    // a change.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height)) {
        _full = true;
        _rects.clear();
        return;
    }
    // Rounds outwards, so partly touched pixels are included: x 10.3 with width 5 covers 10 to 16.
    const float x0 = std::max(0.0f, std::floor(area.XMin())), y0 = std::max(0.0f, std::floor(area.YMin()));
    const float x1 = std::min(surface.x, std::ceil(area.XMax())),
                y1 = std::min(surface.y, std::ceil(area.YMax()));
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    Rect r(x0, y0, x1 - x0, y1 - y0);
    // Fold into a rectangle it touches when that costs no more pixels than drawing both.
    for (bool merged = true; merged;) {
        // The scan starts again after each merge, because the larger rectangle may now fold with
        // one it passed before.
        merged = false;
        for (size_t i = 0; i < _rects.size(); ++i) {
            const Rect u = Union(_rects[i], r);
            // Two 10x10 squares side by side merge (200 against 200), but two that touch only at a
            // corner do not (400 against 200).
            if (Area(u) <= Area(_rects[i]) + Area(r)) {
                r = u;
                _rects.erase(_rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
    }
    _rects.push_back(r);
    // One call adds at most one rectangle, so this runs when a fifth appears. The merged result is
    // not folded again, so overlaps can remain.
    while (_rects.size() > MaxRects) {
        // Merge the pair whose union grows least.
        size_t bestI = 0, bestJ = 1;
        float bestGrowth = std::numeric_limits<float>::max();
        for (size_t i = 0; i < _rects.size(); ++i) {
            for (size_t j = i + 1; j < _rects.size(); ++j) {
                const float growth = Area(Union(_rects[i], _rects[j])) - Area(_rects[i]) - Area(_rects[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        _rects[bestI] = Union(_rects[bestI], _rects[bestJ]);
        // bestJ is always greater than bestI, so erasing it leaves the merged rectangle in its
        // place.
        _rects.erase(_rects.begin() + static_cast<long>(bestJ));
    }
    float total = 0;
    for (const Rect& d : _rects) {
        total += Area(d);
    }
    // Overlaps count twice in the total, as they would be drawn twice. On a 1000x500 surface the
    // limit is 300000 pixels.
    if (total > FullShare * surface.x * surface.y) {
        _full = true;
        _rects.clear();
    }
}

FrameDamage CompareFrames(const RenderList& before, const RenderList& after, Vector2 surface,
                          float tolerance) {
    // Under a full-screen backdrop in both frames, neither the world nor what lies below it shows.
    const std::optional<size_t> coverA = before.OpaqueCover(surface), coverB = after.OpaqueCover(surface);
    // The cover must be there in both frames: if it has just come or gone, what lies below it
    // matters in one of them.
    const bool covered = coverA && coverB;
    if (!covered &&
        (!SameColor(before.ClearColor(), 1, after.ClearColor(), 1) || !SameCamera(before, after))) {
        return FrameDamage::Full();
    }
    FrameDamage damage;
    const Frame a(before), b(after);
    const auto& itemsA = before.UiItems();
    const auto& itemsB = after.UiItems();
    // Glyph places of another atlas generation point at other glyphs.
    for (const TextRun& q : after.TextRuns()) {
        // The search ends at the first earlier run with the same atlas. An atlas that the earlier
        // frame did not use needs no check, as SameItem never matches runs of different atlases.
        for (const TextRun& p : before.TextRuns()) {
            if (p.atlas == q.atlas) {
                if (p.atlasGeneration != q.atlasGeneration) {
                    return FrameDamage::Full();
                }
                break;
            }
        }
    }
    // The covers themselves are the first items compared, so a backdrop that changes colour is
    // still noticed. What lies below them is left out.
    MatchInOrder(
        covered ? *coverA : 0, itemsA.size(), covered ? *coverB : 0, itemsB.size(),
        [&](size_t i, size_t j) { return SameItem(a, i, b, j, tolerance); },
        [&](int side, size_t k) { damage.Add(side == 0 ? a.Bounds(k) : b.Bounds(k), surface); });

    // The cameras are equal by now, or the function would have returned, so the matrix of `after`
    // serves the meshes of both frames.
    if (after.HasCamera() && !covered) {
        const Camera3D& camera = after.Camera();
        const Rect viewport = Viewport(camera, surface);
        const Matrix4x4 viewProjection = camera.projection * camera.view;
        const auto& meshesA = before.MeshDraws();
        const auto& meshesB = after.MeshDraws();
        const auto bounds = [&](const MeshDraw& d) {
            Vector2 corners[8];
            // A mesh that reaches behind the camera has no usable screen box and damages the whole
            // viewport.
            return ProjectBounds(d, viewProjection, viewport, corners) ? CornersBounds(corners) : viewport;
        };
        // Meshes count as the same when they are the same shape, look and place (within the tolerance on
        // screen).
        const auto same = [&](size_t i, size_t j) {
            const MeshDraw& p = meshesA[i];
            const MeshDraw& q = meshesB[j];
            if (p.mesh != q.mesh || p.unlit != q.unlit || !SameColor(p.color, 1, q.color, 1)) {
                return false;
            }
            // Spares the projections for meshes that did not move, and keeps one that reaches
            // behind the camera from counting as changed while it stands still.
            if (SameMatrix(p.world, q.world)) {
                return true;
            }
            Vector2 cp[8], cq[8];
            if (!ProjectBounds(p, viewProjection, viewport, cp) ||
                !ProjectBounds(q, viewProjection, viewport, cq)) {
                return false;
            }
            for (int c = 0; c < 8; ++c) {
                // Projected corners get twice the tolerance of UI items: half a pixel for the
                // default 0.25.
                if (!Near(cp[c].x, cq[c].x, tolerance * 2) || !Near(cp[c].y, cq[c].y, tolerance * 2)) {
                    return false;
                }
            }
            return true;
        };
        MatchInOrder(0, meshesA.size(), 0, meshesB.size(), same, [&](int side, size_t k) {
            damage.Add(Intersection(bounds(side == 0 ? meshesA[k] : meshesB[k]), viewport), surface);
        });
    }
    return damage;
}

// `now` must hold real rectangles: a full FrameDamage has an empty list, so its caller has to pass
// the surface rectangle instead, or the history records no change.
std::vector<Rect> DamageHistory::Repair(int age, const std::vector<Rect>& now, Vector2 surface) {
    FrameDamage repair = FrameDamage::Full();
    // The cast is reached only for an age of at least 1. Four stored frames are enough for an age
    // of up to 5, since `now` covers the newest step.
    if (age >= 1 && static_cast<size_t>(age - 1) <= _frames.size()) {
        repair = {};
        for (const Rect& r : now) {
            repair.Add(r, surface);
        }
        // Age 1 needs `now` alone; age 3 also needs the two newest entries, _frames[0] and
        // _frames[1].
        for (size_t i = 0; i + 1 < static_cast<size_t>(age); ++i) {
            for (const Rect& r : _frames[i]) {
                repair.Add(r, surface);
            }
        }
    }
    // Recorded only after the loop above, or `now` would pass for the previous frame and shift
    // every age by one.
    _frames.push_front(now);
    if (_frames.size() > Depth) {
        _frames.pop_back();
    }
    if (repair.IsFull()) {
        return {Rect(0, 0, surface.x, surface.y)};
    }
    return repair.Rects();
}

}  // namespace Engine
