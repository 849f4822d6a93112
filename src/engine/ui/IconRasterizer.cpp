/*
 * Rasterizes icons by computing, for each shape and pixel, the distance from the pixel centre to
 * the shape and turning it into coverage. Shapes are blended in list order, so later ones paint
 * over or cut into earlier ones. The shape helpers index the value list without checking its
 * length, so IsValid has to accept a shape before its distance or points are computed. After the
 * last shape, colour is spread into transparent pixels and the image is marked as changed.
 */
#include "engine/ui/IconRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::UI {

namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len = Dot(ba, ba);
    // Projects p onto the segment and clamps to its ends: from (0,0) to (10,0), the point (13,4)
    // projects to 1.3, is held at 1 and gives distance 5. A zero-length segment falls back to the
    // distance to a.
    const float h = len > 0 ? std::clamp(Dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Magnitude();
}

// Exact signed distance to a closed polygon (even-odd inside test).
float PolygonDistance(const std::vector<Vector2>& v, Vector2 p) {
    const size_t n = v.size();
    // Distances stay squared until the end, so one square root is enough. The list must not be
    // empty, because v[0] and n - 1 are used straight away.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i by one and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        const float len = Dot(e, e);
        const float t = len > 0 ? std::clamp(Dot(w, e) / len, 0.0f, 1.0f) : 0.0f;
        const Vector2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        // The sign flips for each edge that spans p's height and passes on one particular side of
        // p. Comparing with >= at one end and < at the other counts a vertex shared by two edges
        // once, and makes horizontal edges never flip the sign.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

std::vector<Vector2> Points(const std::vector<float>& values, size_t first = 0) {
    std::vector<Vector2> points;
    // Reads complete pairs only, so 7 values give 3 points and the last value is ignored.
    for (size_t i = first; i + 1 < values.size(); i += 2) {
        points.push_back({values[i], values[i + 1]});
    }
    return points;
}

std::vector<Vector2> StarPoints(const std::vector<float>& v) {
    const Vector2 c{v[0], v[1]};
    const float outer = v[2], inner = v[3];
    // The clamp bounds the vertex count, and with it the per-pixel cost, whatever the data says.
    const int points = std::clamp(static_cast<int>(v[4]), 2, 64);
    const float rotation = v.size() > 5 ? v[5] : 0.0f;
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        // The first point looks straight up.
        const float angle =
            (rotation - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * Deg2Rad;
        // Outer and inner radii alternate, so 5 points make 10 vertices, 36 degrees apart.
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + std::cos(angle) * r, c.y + std::sin(angle) * r});
    }
    return out;
}

std::vector<Vector2> GearPoints(const std::vector<float>& v) {
    const Vector2 c{v[0], v[1]};
    const float outer = v[2], inner = v[3];
    const int teeth = std::clamp(static_cast<int>(v[4]), 3, 64);
    std::vector<Vector2> out;
    const float step = 2 * Pi / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i) {
        // Subtracting a quarter turn centres the first tooth on straight up, as y grows downwards.
        const float a = step * static_cast<float>(i) - Pi / 2;
        // A tooth: rise, flat top, fall, flat valley (each a quarter of the step).
        const float angles[4] = {a - step * 0.30f, a - step * 0.17f, a + step * 0.17f, a + step * 0.30f};
        // Pairs with the angles above: the foot starts and ends on the inner radius, the top lies
        // on the outer. With 12 teeth the step is 30 degrees, the flat top spans 10.2 and the foot
        // 18, which leaves 12 to the next tooth.
        const float radii[4] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k) {
            out.push_back({c.x + std::cos(angles[k]) * radii[k], c.y + std::sin(angles[k]) * radii[k]});
        }
    }
    return out;
}

float RoundedRectDistance(const std::vector<float>& v, Vector2 p) {
    const float w = std::max(0.0f, v[2]), h = std::max(0.0f, v[3]);
    // The radius is capped at half the shorter side, so the core rectangle left after removing it
    // never has a negative size.
    const float r = std::clamp(v.size() > 4 ? v[4] : 0.0f, 0.0f, std::min(w, h) / 2);
    const Vector2 center{v[0] + w / 2, v[1] + h / 2};
    // Symmetry folds p into one quadrant, and q is its offset from the corner of that core
    // rectangle.
    const Vector2 q{std::fabs(p.x - center.x) - (w / 2 - r), std::fabs(p.y - center.y) - (h / 2 - r)};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term measures outside the core, the second inside it, and subtracting r moves the
    // outline outwards. For a 20 by 10 rectangle with radius 2, the centre has q = (-8, -3) and
    // gives -3 - 2 = -5, its distance to the nearest side.
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float ArcDistance(const std::vector<float>& v, Vector2 p) {
    const Vector2 c{v[0], v[1]};
    const float r = v[2];
    float start = v[3], end = v[4];
    if (end < start) {
        std::swap(start, end);
    }
    const Vector2 d = p - c;
    float angle = std::atan2(d.y, d.x) * Rad2Deg;
    // Bring the angle into [start, start + 360).
    while (angle < start) {
        angle += 360;
    }
    while (angle >= start + 360) {
        angle -= 360;
    }
    // For an arc from 350 to 380, a point at 10 degrees has become 370 and lies within the sweep,
    // where the nearest arc point is straight along the radius. Outside the sweep the nearer end
    // point counts, which gives round caps.
    if (angle <= end) {
        return std::fabs(d.Magnitude() - r);
    }
    const Vector2 a{c.x + std::cos(start * Deg2Rad) * r, c.y + std::sin(start * Deg2Rad) * r};
    const Vector2 b{c.x + std::cos(end * Deg2Rad) * r, c.y + std::sin(end * Deg2Rad) * r};
    return std::min((p - a).Magnitude(), (p - b).Magnitude());
}

// Unsigned distance to the centre line of strokes-only kinds.
float CentreLineDistance(const IconShape& shape, Vector2 p) {
    if (shape.kind == IconShape::Kind::Arc) {
        return ArcDistance(shape.values, p);
    }
    const std::vector<Vector2> points = Points(shape.values);
    // The polyline stays open, with no edge from last to first point. Taking the nearest segment
    // rounds both joints and ends.
    float d = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
    }
    return d;
}

bool IsStrokeOnly(IconShape::Kind kind) {
    return kind == IconShape::Kind::Line || kind == IconShape::Kind::Arc;
}

void Blend(Engine::Image& image, int x, int y, Color color, float coverage, bool erase) {
    if (coverage <= 0) {
        return;
    }
    // Assumes four bytes per pixel and rows without gaps; x and y must lie inside the image, as
    // nothing here checks them.
    std::uint8_t* px =
        image.Data() +
        (static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)) * 4;
    float dr = px[0] / 255.0f, dg = px[1] / 255.0f, db = px[2] / 255.0f, da = px[3] / 255.0f;
    if (erase) {
        // Erasing lowers only the alpha and leaves the colour bytes alone.
        da *= 1 - std::min(coverage, 1.0f);
    } else {
        const float sa = color.a * std::min(coverage, 1.0f);
        // Source-over with colours not premultiplied, hence the division by the resulting alpha.
        // Painting alpha 0.5 over alpha 0.5 gives 0.75, with the new colour weighing two thirds
        // and the old one third.
        const float outA = sa + da * (1 - sa);
        if (outA > 0) {
            dr = (color.r * sa + dr * da * (1 - sa)) / outA;
            dg = (color.g * sa + dg * da * (1 - sa)) / outA;
            db = (color.b * sa + db * da * (1 - sa)) / outA;
        }
        da = outA;
    }
    auto to8 = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    px[0] = to8(dr);
    px[1] = to8(dg);
    px[2] = to8(db);
    px[3] = to8(da);
}

// Transparent pixels take the colour of a neighbour, so filtering at icon edges does not darken them.
void BleedColours(Engine::Image& image) {
    const int w = image.Width(), h = image.Height();
    // Each pass carries colour one pixel further, so it reaches two pixels beyond the visible
    // edge.
    for (int pass = 0; pass < 2; ++pass) {
        // Reading from a snapshot keeps a pass to one pixel; reading the live image would smear
        // colour along the scan direction.
        std::vector<std::uint8_t> copy(image.Data(), image.Data() + image.SizeInBytes());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* px =
                    image.Data() +
                    (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                if (px[3] != 0) {
                    continue;
                }
                for (int k = 0; k < 4; ++k) {
                    // Tries right, left, the next row and the previous row, in that order; the
                    // first usable neighbour wins.
                    const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const std::uint8_t* n =
                        copy.data() +
                        (static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)) * 4;
                    // Pixels filled by the first pass still have alpha 0, so the second pass
                    // recognises them by their non-black colour.
                    if (n[3] != 0 || (n[0] | n[1] | n[2]) != 0) {
                        px[0] = n[0];
                        px[1] = n[1];
                        px[2] = n[2];
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace

// Minimum value counts per kind: a polygon needs three points and a line two. A rectangle's radius
// and a star's rotation are optional and not counted.
bool IconRasterizer::IsValid(const IconShape& shape) {
    const size_t n = shape.values.size();
    switch (shape.kind) {
        case IconShape::Kind::Circle:
            return n >= 3;
        case IconShape::Kind::Rect:
            return n >= 4;
        case IconShape::Kind::Polygon:
            return n >= 6;
        case IconShape::Kind::Line:
            return n >= 4;
        case IconShape::Kind::Star:
            return n >= 5;
        case IconShape::Kind::Arc:
            return n >= 5;
        case IconShape::Kind::Gear:
            return n >= 5;
    }
    return false;
}

float IconRasterizer::SignedDistance(const IconShape& shape, Vector2 p) {
    const auto& v = shape.values;
    switch (shape.kind) {
        case IconShape::Kind::Circle:
            return (p - Vector2{v[0], v[1]}).Magnitude() - v[2];
        case IconShape::Kind::Rect:
            return RoundedRectDistance(v, p);
        case IconShape::Kind::Polygon:
            return PolygonDistance(Points(v), p);
        case IconShape::Kind::Star:
            return PolygonDistance(StarPoints(v), p);
        case IconShape::Kind::Gear:
            return PolygonDistance(GearPoints(v), p);
        case IconShape::Kind::Line:
        case IconShape::Kind::Arc:
            // Half the thickness turns the centre line into a band: with stroke width 4, a point 1
            // away from the line is at -1, inside.
            return CentreLineDistance(shape, p) - shape.strokeWidth / 2;
    }
    // A large distance counts as far outside, so it yields no coverage.
    return 1e9f;
}

std::shared_ptr<Engine::Image> IconRasterizer::Rasterize(const IconDescription& icon) {
    // Clamping avoids empty images and bounds the work for large sizes in the data.
    const int w = std::clamp(icon.width, 1, 1024), h = std::clamp(icon.height, 1, 1024);
    auto image = std::make_shared<Engine::Image>(w, h, PixelFormat::RGBA8);
    for (const IconShape& shape : icon.shapes) {
        if (!IsValid(shape)) {
            continue;
        }
        // Polygons are re-evaluated per pixel; prepare their points once.
        std::vector<Vector2> polygon;
        if (shape.kind == IconShape::Kind::Polygon) {
            polygon = Points(shape.values);
        } else if (shape.kind == IconShape::Kind::Star) {
            polygon = StarPoints(shape.values);
        } else if (shape.kind == IconShape::Kind::Gear) {
            polygon = GearPoints(shape.values);
        }
        const bool strokeOnly = IsStrokeOnly(shape.kind);
        // Lines and arcs have no interior, so the fill colour stands in when no stroke colour is
        // visible.
        const Color lineColor = shape.stroke.a > 0 ? shape.stroke : shape.fill;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if (strokeOnly) {
                    const float d = CentreLineDistance(shape, p) - shape.strokeWidth / 2;
                    // Coverage falls from 1 to 0 over one pixel across the edge: distance -0.5 is
                    // full, 0 is half and 0.5 is none.
                    Blend(*image, x, y, lineColor, 0.5f - d, shape.erase);
                    continue;
                }
                // The list is empty for circles and rectangles, which have direct formulas.
                const float d = polygon.empty() ? SignedDistance(shape, p) : PolygonDistance(polygon, p);
                // An erasing shape needs no visible fill, because only its coverage matters.
                if (shape.fill.a > 0 || shape.erase) {
                    Blend(*image, x, y, shape.fill, 0.5f - d, shape.erase);
                }
                if (shape.stroke.a > 0 && shape.strokeWidth > 0 && !shape.erase) {
                    // The stroke is centred on the outline, half inside and half outside, and goes
                    // over the fill. With width 2, a pixel at distance 1 on either side gets
                    // coverage 0.5.
                    Blend(*image, x, y, shape.stroke, 0.5f - (std::fabs(d) - shape.strokeWidth / 2), false);
                }
            }
        }
    }
    BleedColours(*image);
    image->MarkChanged();
    return image;
}

}  // namespace Engine::UI
