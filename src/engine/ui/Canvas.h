#pragma once
// The root of a UI tree, drawn over the 3D world in screen space. Its RectTransform covers the screen:
// its size in canvas units is the screen size divided by the scale factor (from a CanvasScaler on the
// same object, or 1), and its scale maps those units to pixels. Canvases draw in sorting order.

#include "engine/base/Math.h"
#include "engine/runtime/Redraw.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class CanvasScaler;

class Canvas : public UI::UIBehaviour {
public:
    Canvas* AsCanvas() override { return this; }

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { Redraw::Assign(_sortingOrder, order, Redraw::Ui); }

    // Pixels per canvas unit, as of the last refresh.
    float ScaleFactor() const { return _scaleFactor; }
    // The canvas rectangle's size in canvas units (refreshed from the display first).
    Vector2 RectSize();
    // Resizes the root to the current display; returns whether anything changed. The UI system calls it
    // every frame; it is cheap when nothing changed.
    bool Refresh();
    // A canvas inside another canvas is drawn as part of the outer one.
    bool IsRootCanvas() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    float _scaleFactor = 1;
    Vector2 _screenSize{-1, -1};
};

}  // namespace Engine
