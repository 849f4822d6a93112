#pragma once
// Draws small icons from simple shapes into pixels, with anti-aliased edges (each shape's signed distance
// gives the pixel coverage). Icons are described in data (see Sprites::LoadIcons): coordinates are icon
// pixels with the origin at the TOP-left and y down, as in the mock-ups' vector sources.

#include "engine/base/Math.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

struct IconShape {
    enum class Kind { Circle, Rect, Polygon, Star, Line, Arc, Gear };
    Kind kind = Kind::Circle;
    // Circle: cx cy r. Rect: x y w h [radius]. Polygon and Line: x0 y0 x1 y1 ... Star: cx cy outer inner
    // points [rotationDeg]. Arc: cx cy r startDeg endDeg (0 deg points right, angles grow clockwise on
    // screen). Gear: cx cy outer inner teeth.
    std::vector<float> values;
    Color fill = Color::Clear();
    Color stroke = Color::Clear();
    float strokeWidth = 0;  // lines and arcs use it as their thickness
    // Cuts the shape out of what is drawn so far (holes) instead of painting it.
    bool erase = false;
};

struct IconDescription {
    std::string name;
    int width = 64;
    int height = 64;
    std::vector<IconShape> shapes;
};

class IconRasterizer {
public:
    // An RGBA image of the icon; shapes with too few values are skipped.
    static std::shared_ptr<Engine::Image> Rasterize(const IconDescription& icon);
    // Signed distance (pixels, negative inside) from p to the shape's outline, for filled kinds.
    static float SignedDistance(const IconShape& shape, Vector2 p);
    // Whether the shape has enough values to be drawn.
    static bool IsValid(const IconShape& shape);
};

}  // namespace Engine::UI
