/*
 * Moves the content under the viewport in answer to dragging, the wheel, code and leftover speed.
 * Each of these works out a wanted anchored position, and SetContentAnchoredPosition applies it,
 * holds locked axes still and raises the event. Limits come from CalculateOffset, which compares
 * content and view in the viewport's local space. OnBeginDrag stores the start points that OnDrag
 * measures from; during the drag LateUpdate estimates the speed, and after OnEndDrag it coasts
 * with it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace Engine::UI {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) {
        return viewport;
    }
    return GetRectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* viewport = Viewport();
    if (viewport == nullptr) {
        return {};
    }
    const Rect r = viewport->GetRect();
    return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return {};
    }
    const Rect r = content->GetRect();
    // Called for its side effect: it syncs the viewport's own chain, which the content's chain
    // need not include, before the matrices are read.
    viewport->GetRect();
    const Matrix4x4 toView = viewport->WorldToLocalMatrix() * content->LocalToWorldMatrix();
    const Vector3 a = toView.MultiplyPoint3x4({r.XMin(), r.YMin(), 0});
    const Vector3 b = toView.MultiplyPoint3x4({r.XMax(), r.YMax(), 0});
    Bounds bounds{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    // Content smaller than the view counts as view-sized, kept where its pivot says.
    const Bounds view = ViewBounds();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis == 0 ? bounds.min.x : bounds.min.y;
        float& hi = axis == 0 ? bounds.max.x : bounds.max.y;
        const float viewSize = axis == 0 ? view.max.x - view.min.x : view.max.y - view.min.y;
        const float size = hi - lo;
        const float excess = viewSize - size;
        if (excess > 0) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            // The end the pivot marks stays put while the bounds grow. View 0 to 100, content 40
            // to 100, pivot 1: the centre is 70 - 40 * 0.5 = 50, so the bounds become 0 to 100 and
            // the top is unchanged.
            const float center = (lo + hi) / 2 - excess * (p - 0.5f);
            lo = center - viewSize / 2;
            hi = center + viewSize / 2;
        }
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !_horizontal) || (axis == 1 && !_vertical)) {
            continue;
        }
        const float d = axis == 0 ? delta.x : delta.y;
        const float lo = (axis == 0 ? content.min.x : content.min.y) + d;
        const float hi = (axis == 0 ? content.max.x : content.max.y) + d;
        const float maxOffset = (axis == 0 ? view.max.x : view.max.y) - hi;
        const float minOffset = (axis == 0 ? view.min.x : view.min.y) - lo;
        float& o = axis == 0 ? offset.x : offset.y;
        // A negative minOffset is a gap at the low end, a positive maxOffset one at the high end:
        // content -150 to 50 in a view 0 to 100 gives maxOffset 50. ContentBounds is at least
        // view-sized, so both gaps cannot be open at once. The tolerance ignores rounding noise.
        if (minOffset < -0.001f) {
            o = minOffset;
        } else if (maxOffset > 0.001f) {
            o = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    // LateUpdate comes through here even when nothing moves; the comparison keeps the event from
    // firing then.
    if (position != current) {
        content->SetAnchoredPosition(position);
        OnValueChanged.Invoke(NormalizedPosition());
    }
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vector2 result;
    const float hiddenX = (content.max.x - content.min.x) - (view.max.x - view.min.x);
    const float hiddenY = (content.max.y - content.min.y) - (view.max.y - view.min.y);
    // View 0 to 100 and content -150 to 150 hide 200 units, so x is 150 / 200 = 0.75. The
    // threshold avoids dividing by almost nothing when the content fits.
    result.x = hiddenX > 0.001f ? (view.min.x - content.min.x) / hiddenX : 0.0f;
    result.y = hiddenY > 0.001f ? (view.min.y - content.min.y) / hiddenY : 0.0f;
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* content = _content.Get();
    if (content == nullptr || !std::isfinite(value)) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = (bounds.max.x - bounds.min.x) - (view.max.x - view.min.x);
    // The reverse of NormalizedPosition: with 200 units hidden and a view starting at 0, value
    // 0.25 wants the content's left edge at -50.
    const float targetMin = view.min.x - Clamp01(value) * std::max(hidden, 0.0f);
    const bool wasHorizontal = _horizontal;
    // Unlocked for this one call, as SetContentAnchoredPosition would otherwise keep x where it is
    // on a locked axis.
    _horizontal = true;
    SetContentAnchoredPosition(content->AnchoredPosition() + Vector2(targetMin - bounds.min.x, 0));
    _horizontal = wasHorizontal;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* content = _content.Get();
    if (content == nullptr || !std::isfinite(value)) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = (bounds.max.y - bounds.min.y) - (view.max.y - view.min.y);
    const float targetMin = view.min.y - Clamp01(value) * std::max(hidden, 0.0f);
    const bool wasVertical = _vertical;
    _vertical = true;
    SetContentAnchoredPosition(content->AnchoredPosition() + Vector2(0, targetMin - bounds.min.y));
    _vertical = wasVertical;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops coasting at once, even if no drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    RectTransform* viewport = Viewport();
    RectTransform* content = _content.Get();
    if (viewport == nullptr || content == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // From where the finger went down, so the content stays under it once the drag threshold is passed.
    _pointerStartLocal = viewport->ScreenToLocalPoint(eventData.pressPosition);
    _contentStartPosition = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    RectTransform* viewport = Viewport();
    RectTransform* content = _content.Get();
    if (!_dragging || viewport == nullptr || content == nullptr) {
        return;
    }
    const Vector2 local = viewport->ScreenToLocalPoint(eventData.position);
    // Measured from the drag's start instead of adding up steps, so distance cut off at an end is
    // not lost: the content follows again once the pointer comes back to where it hit the limit.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    if (!_horizontal) {
        position.x = content->AnchoredPosition().x;
    }
    if (!_vertical) {
        position.y = content->AnchoredPosition().y;
    }
    position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (content == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    Vector2 delta = eventData.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    // With one axis enabled, the stronger wheel direction drives it: vertical only, a scroll of
    // (3, 1) becomes (3, -1) and then (0, 3).
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    } else if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * _scrollSensitivity;
    position += CalculateOffset(position - content->AnchoredPosition());
    _velocity = {};
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
    // A position from before disabling must not feed a later speed estimate.
    _hasPrevious = false;
    UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const float dt = Time::DeltaTime();
    const Vector2 current = content->AnchoredPosition();
    if (!_dragging) {
        Vector2 position = current;
        if (_inertia && dt > 0 && (_velocity.x != 0 || _velocity.y != 0)) {
            // Raising to dt makes the slowdown independent of frame rate: at 0.135, 1000 units per
            // second become about 135 after a second, however many frames that took.
            const float keep = std::pow(_decelerationRate, dt);
            position += _velocity * dt;
            _velocity = _velocity * keep;
            // Exponential decay never reaches zero by itself, so speeds under one unit per second
            // are cut.
            if (std::fabs(_velocity.x) < 1) {
                _velocity.x = 0;
            }
            if (std::fabs(_velocity.y) < 1) {
                _velocity.y = 0;
            }
        } else {
            _velocity = {};
        }
        // Layout changes (rows removed) or coasting may leave a gap: close it.
        const Vector2 offset = CalculateOffset(position - current);
        // Running into an end stops that axis only.
        if (offset.x != 0) {
            _velocity.x = 0;
        }
        if (offset.y != 0) {
            _velocity.y = 0;
        }
        SetContentAnchoredPosition(position + offset);
    } else if (_dragging && _inertia && dt > 0 && _hasPrevious) {
        const Vector2 newVelocity = (current - _previousPosition) / dt;
        // Blends towards the latest speed, so one jerky frame does not decide the coast and a
        // resting finger lets it fade. At dt 0.02 t is 0.2; for frames over 0.1 s the cap at 1
        // prevents overshooting.
        const float t = std::min(1.0f, dt * 10);
        _velocity = _velocity + (newVelocity - _velocity) * t;
    }
    // Read again because the branch above may have moved the content.
    _previousPosition = content->AnchoredPosition();
    _hasPrevious = true;
}

}  // namespace Engine::UI
