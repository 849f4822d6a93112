#pragma once
// A viewport onto larger content: drag the content (past the drag threshold, so taps on rows still click)
// or turn the mouse wheel. Clamped movement keeps the content covering the viewport; after a drag the
// content coasts and slows down. Put a RectMask2D on the viewport to clip the content.

#include "engine/base/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    // Raised with the normalized position when the content moved.
    Event<Vector2> OnValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible area (default: this object's rectangle).
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // Fraction of the speed kept after one second of coasting.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = Clamp01(rate); }
    // Canvas units per wheel step.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { _scrollSensitivity = sensitivity; }
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    // 0 at the left/bottom end of the content, 1 at the right/top end (0 as well when it all fits).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);

    bool IsDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    // Content and viewport in the viewport's local space.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move (canvas units) so it covers the view after moving it by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    MovementType _movementType = MovementType::Clamped;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 40;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _velocity;
    Vector2 _previousPosition;
    bool _hasPrevious = false;
};

}  // namespace Engine::UI
