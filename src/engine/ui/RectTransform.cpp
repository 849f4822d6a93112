/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position,
 * and keeps lists of the object's enabled UI components. Sync is the hub: it asks the parent for
 * its rectangle, which syncs the parent first, so one read updates the whole chain of
 * RectTransform parents. _appliedLocal and _appliedReference remember the last write, which is how
 * a local position set from outside is noticed. The offset, inset and stretch helpers are built on
 * the basic setters.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace Engine {

namespace {
Vector2 LerpVector(Vector2 a, Vector2 b, Vector2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}
float& AxisOf(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisValue(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* RectTransform::ParentRectTransform() const {
    return dynamic_cast<RectTransform*>(Parent());
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* parent = ParentRectTransform()) {
        return parent->GetRect();
    }
    return {};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks a point between the two anchors on each axis. With a parent spanning -100 to
    // 100, anchors 0 and 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50.
    const Vector2 anchor = LerpVector(_anchorMin, _anchorMax, _pivot);
    return parentRect.Min() + Vector2::Scale(parentRect.Size(), anchor);
}

void RectTransform::Sync() const {
    SyncWithParentRect(ParentRect());
}

void RectTransform::SyncWithParentRect(const Rect& parentRect) const {
    auto* self = const_cast<RectTransform*>(this);
    const Vector2 local{_localPosition.x, _localPosition.y};
    // Must run before the reference is replaced below, since the outside write was made against
    // the old one: with reference -50 and anchored position 10 the last write was -40, so a local
    // position of -30 yields 20.
    if (local != _appliedLocal) {
        // Someone moved the transform directly: that is the new anchored position.
        _anchoredPosition = local - _appliedReference;
    }
    _parentRect = parentRect;
    _appliedReference = AnchorReference(parentRect);
    _appliedLocal = _appliedReference + _anchoredPosition;
    self->_localPosition.x = _appliedLocal.x;
    self->_localPosition.y = _appliedLocal.y;
}

void RectTransform::Changed(bool affectsLayout) const {
    Redraw::Moving(Redraw::Ui);
    if (affectsLayout) {
        UI::UISystem::MarkLayoutDirty();
    }
}

void RectTransform::SetAnchorMin(Vector2 anchorMin) {
    SetAnchors(anchorMin, _anchorMax);
}

void RectTransform::SetAnchorMax(Vector2 anchorMax) {
    SetAnchors(_anchorMin, anchorMax);
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    if (anchorMin == _anchorMin && anchorMax == _anchorMax) {
        return;
    }
    // The first Sync settles a pending outside move under the old anchors; the second moves the
    // local position to the new reference, with the anchored position unchanged.
    Sync();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    Sync();
    Changed(true);
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == _pivot) {
        return;
    }
    Sync();
    _pivot = pivot;
    Sync();
    Changed(true);
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Without this Sync a pending outside move would still differ from _appliedLocal, and the Sync
    // below would overwrite the new position with it.
    Sync();
    if (position == _anchoredPosition) {
        return;
    }
    _anchoredPosition = position;
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == _sizeDelta) {
        return;
    }
    // The anchor reference and local position do not depend on the size, so no Sync is needed.
    _sizeDelta = sizeDelta;
    Changed(true);
}

Vector2 RectTransform::OffsetMin() const {
    // With anchored position 10, size delta -30 and pivot 0.5, offsetMin is 10 + 15 = 25 and
    // offsetMax is 10 - 15 = -5: insets of 25 and 5.
    return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2(1, 1) - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 offsetMin) {
    const Vector2 offset = offsetMin - OffsetMin();
    // Only the lower edges move: raising offsetMin by 10 with pivot 0.5 takes 10 off the size
    // delta and shifts the position by 5, which leaves offsetMax as it was.
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(AnchoredPosition() + Vector2::Scale(offset, Vector2(1, 1) - _pivot));
}

void RectTransform::SetOffsetMax(Vector2 offsetMax) {
    const Vector2 offset = offsetMax - OffsetMax();
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(AnchoredPosition() + Vector2::Scale(offset, _pivot));
}

Rect RectTransform::GetRect() const {
    Sync();
    // _parentRect was refreshed by the Sync above. For a parent 200 wide, anchors 0 to 1 and size
    // delta -30 the width is 170, and pivot 0.5 puts x at -85.
    const Vector2 size = Vector2::Scale(_parentRect.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const Vector2 parentSize = ParentRect().Size();
    Vector2 sizeDelta = _sizeDelta;
    // Solves GetRect's size formula for the size delta: 50 wide in a parent of 200 with anchors 0
    // to 1 gives -150. With anchors apart, a later parent resize changes the size again.
    AxisOf(sizeDelta, a) =
        size - AxisValue(parentSize, a) * (AxisValue(_anchorMax, a) - AxisValue(_anchorMin, a));
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vector2 anchorMin = _anchorMin, anchorMax = _anchorMax;
    AxisOf(anchorMin, axis) = anchor;
    AxisOf(anchorMax, axis) = anchor;
    SetAnchors(anchorMin, anchorMax);
    Vector2 sizeDelta = _sizeDelta;
    AxisOf(sizeDelta, axis) = size;
    SetSizeDelta(sizeDelta);
    Vector2 position = AnchoredPosition();
    const float pivot = AxisValue(_pivot, axis);
    // Both anchors now sit on the edge. For the top edge with inset 10, size 40 and pivot 0.5, y =
    // -10 - 20 = -30, so the rectangle runs from -50 to -10 below the parent's top.
    AxisOf(position, axis) = end ? -inset - size * (1 - pivot) : inset + size * pivot;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    // Anchors go to the parent's corners first, since the offsets are measured from them. Right
    // and top are negated because positive offsets point out of the parent there.
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // GetRect must come first: its Sync writes the local positions that the matrix is built from.
    const Rect r = GetRect();
    const Matrix4x4 world = LocalToWorldMatrix();
    corners[0] = world.MultiplyPoint3x4({r.XMin(), r.YMin(), 0});
    corners[1] = world.MultiplyPoint3x4({r.XMin(), r.YMax(), 0});
    corners[2] = world.MultiplyPoint3x4({r.XMax(), r.YMax(), 0});
    corners[3] = world.MultiplyPoint3x4({r.XMax(), r.YMin(), 0});
}

Rect RectTransform::ScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    return ScreenRect().Contains(screenPoint);
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    GetRect();  // syncs the chain up to the canvas
    const Vector3 local = WorldToLocalMatrix().MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0});
    return {local.x, local.y};
}

void RectTransform::RegisterBehaviour(UI::UIBehaviour* behaviour) {
    if (std::find(_behaviours.begin(), _behaviours.end(), behaviour) != _behaviours.end()) {
        return;
    }
    _behaviours.push_back(behaviour);
    // Component order, so what is drawn first does not depend on the order of enabling.
    if (GameObject* owner = GetGameObject()) {
        const auto& components = owner->Components();
        auto indexOf = [&](const UI::UIBehaviour* b) {
            for (size_t i = 0; i < components.size(); ++i) {
                if (components[i].get() == b) {
                    return i;
                }
            }
            return components.size();
        };
        std::stable_sort(
            _behaviours.begin(), _behaviours.end(),
            [&](const UI::UIBehaviour* a, const UI::UIBehaviour* b) { return indexOf(a) < indexOf(b); });
    }
    RebuildCaches();
}

void RectTransform::UnregisterBehaviour(UI::UIBehaviour* behaviour) {
    std::erase(_behaviours, behaviour);
    RebuildCaches();
}

void RectTransform::RebuildCaches() {
    // Everything is rebuilt from _behaviours, so no list keeps pointing at a removed component.
    // One behaviour may enter several lists; for group, mask and canvas the first in component
    // order wins.
    _graphics.clear();
    _layoutElements.clear();
    _layoutControllers.clear();
    _group = nullptr;
    _mask = nullptr;
    _canvas = nullptr;
    for (UI::UIBehaviour* b : _behaviours) {
        if (UI::Graphic* g = b->AsGraphic()) {
            _graphics.push_back(g);
        }
        if (UI::ILayoutElement* e = b->AsLayoutElement()) {
            _layoutElements.push_back(e);
        }
        if (UI::ILayoutController* c = b->AsLayoutController()) {
            _layoutControllers.push_back(c);
        }
        if (CanvasGroup* g = b->AsCanvasGroup(); g != nullptr && _group == nullptr) {
            _group = g;
        }
        if (UI::RectMask2D* m = b->AsMask(); m != nullptr && _mask == nullptr) {
            _mask = m;
        }
        if (Canvas* c = b->AsCanvas(); c != nullptr && _canvas == nullptr) {
            _canvas = c;
        }
    }
    // Self-sizing controllers (content size fitters) run before the groups that place children.
    std::stable_sort(_layoutControllers.begin(), _layoutControllers.end(),
                     [](const UI::ILayoutController* a, const UI::ILayoutController* b) {
                         return a->IsSelfController() && !b->IsSelfController();
                     });
}

}  // namespace Engine
