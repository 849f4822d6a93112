#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Units are canvas units (the canvas scaler maps them to pixels); y grows upward and rectangles have their
// origin at the bottom-left, like the screen. The anchors are fractions of the parent's rectangle (0,0 its
// bottom-left, 1,1 its top-right); the pivot is the fraction of this rectangle that sits at the anchored
// position. sizeDelta is how much larger than the anchor span the rectangle is, and the offsets are its
// edges measured from the anchors: offsetMin from the lower anchor, offsetMax from the upper one.
//
// The local position of the transform is the pivot's place in the parent's local space (the parent's own
// pivot at the origin); it follows from the anchored position and the parent's rectangle. Code may also set
// the local position directly (the animations do): the anchored position is taken from it at the next read.

#include "engine/base/Math.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Engine {

namespace UI {
class UIBehaviour;
class Graphic;
class ILayoutElement;
class ILayoutController;
class RectMask2D;
}  // namespace UI
class CanvasGroup;
class Canvas;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Redraw::Layer ShownIn() const override { return Redraw::Ui; }

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchorMin);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchorMax);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    Vector2 Pivot() const { return _pivot; }
    // Keeps the anchored position, so the rectangle moves around its pivot point.
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offsetMin);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offsetMax);

    // This rectangle in its own local space (its pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // The parent's rectangle in the parent's local space (empty at the origin without a RectTransform
    // parent).
    Rect ParentRect() const;

    // Makes the size along the axis `size`, whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins one edge to the parent's edge at `inset` (canvas units inward) with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the parent with the given insets (left, right, bottom, top).
    void Stretch(float left = 0, float right = 0, float bottom = 0, float top = 0);

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The screen pixels this rectangle covers (bounds of the corners).
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's local space.
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;

    // UI components of this object that are enabled, in component order (kept by UIBehaviour).
    const std::vector<UI::UIBehaviour*>& Behaviours() const { return _behaviours; }
    const std::vector<UI::Graphic*>& Graphics() const { return _graphics; }
    const std::vector<UI::ILayoutElement*>& LayoutElements() const { return _layoutElements; }
    const std::vector<UI::ILayoutController*>& LayoutControllers() const { return _layoutControllers; }
    CanvasGroup* Group() const { return _group; }
    UI::RectMask2D* Mask() const { return _mask; }
    Canvas* OwnCanvas() const { return _canvas; }

    // The RectTransform parent, or nullptr.
    RectTransform* ParentRectTransform() const;

    // Called by UIBehaviour when a component of this object is enabled or disabled.
    void RegisterBehaviour(UI::UIBehaviour* behaviour);
    void UnregisterBehaviour(UI::UIBehaviour* behaviour);

    // Recomputes the local position from the anchored position and the parent's current rectangle
    // (taking over a local position that code set directly). The getters do it as needed.
    void Sync() const;
    // The same, for a top-down pass that already knows the parent's rectangle.
    void SyncWithParentRect(const Rect& parentRect) const;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    void Changed(bool affectsLayout) const;
    void RebuildCaches();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition;
    // What the last sync wrote into the local position, and the anchor reference it used.
    mutable Vector2 _appliedLocal;
    mutable Vector2 _appliedReference;
    mutable Rect _parentRect;

    std::vector<UI::UIBehaviour*> _behaviours;
    std::vector<UI::Graphic*> _graphics;
    std::vector<UI::ILayoutElement*> _layoutElements;
    std::vector<UI::ILayoutController*> _layoutControllers;
    CanvasGroup* _group = nullptr;
    UI::RectMask2D* _mask = nullptr;
    Canvas* _canvas = nullptr;
};

}  // namespace Engine
