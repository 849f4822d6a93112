#pragma once
// A line through points inside the element's rectangle, with an optional fill down to its bottom edge (a
// line chart). Points are fractions of the rectangle: x from its left edge, y from its bottom edge, 0..1.
// The line is drawn in the graphic's colour as thin quads batched with the rest of the UI.

#include "engine/ui/Graphic.h"

#include <vector>

namespace Engine::UI {

class Polyline : public Graphic {
public:
    Polyline() { SetRaycastTarget(false); }

    const std::vector<Vector2>& Points() const { return _points; }
    // Points outside 0..1 are clamped to the rectangle; fewer than two draw nothing (one draws a dot).
    void SetPoints(std::vector<Vector2> points);
    // In canvas units.
    float LineWidth() const { return _lineWidth; }
    void SetLineWidth(float width) { Shown(_lineWidth, width); }
    // Under the line, down to the bottom edge (clear: no fill).
    Color AreaColor() const { return _areaColor; }
    void SetAreaColor(Color color) { Shown(_areaColor, color); }

    void Draw(const GraphicDrawContext& context) override;

private:
    std::vector<Vector2> _points;
    float _lineWidth = 4;
    Color _areaColor = Color::Clear();
    std::vector<Vector2> _screen;
};

}  // namespace Engine::UI
