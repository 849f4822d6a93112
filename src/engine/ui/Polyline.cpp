/*
 * Stores points as fractions of the element's rectangle, maps them to screen pixels on each draw,
 * and issues the fill before the line so the line lies on top.
 */
#include "engine/ui/Polyline.h"

#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Polyline::SetPoints(std::vector<Vector2> points) {
    for (Vector2& p : points) {
        // NaN and infinities become 0, so positive infinity lands on the left or bottom edge
        // instead of clamping to 1.
        p.x = std::isfinite(p.x) ? Clamp01(p.x) : 0;
        p.y = std::isfinite(p.y) ? Clamp01(p.y) : 0;
    }
    Shown(_points, std::move(points));
}

void Polyline::Draw(const GraphicDrawContext& context) {
    const Rect& r = context.screenRect;
    if (_points.empty() || r.width <= 0 || r.height <= 0) {
        return;
    }
    _screen.clear();
    for (const Vector2& p : _points) {
        _screen.push_back({r.x + p.x * r.width, r.y + p.y * r.height});
    }
    if (_areaColor.a > 0) {
        context.list.DrawArea(_screen, r.y, _areaColor, context.opacity);
    }
    const float width = _lineWidth * context.scale;
    if (GetColor().a > 0 && width > 0) {
        if (_screen.size() == 1) {
            context.list.DrawLine(_screen[0], _screen[0], width, GetColor(), context.opacity);
        } else {
            context.list.DrawPolyline(_screen, width, GetColor(), context.opacity);
        }
    }
}

}  // namespace Engine::UI
