#pragma once
// Everything one frame draws. The runtime's systems fill it each frame (world first, then the UI canvas);
// the backend executes it in Present(): the 3D pass, then the 2D items in the order they were added.
//
// Coordinates of the 2D pass are pixels of the drawable surface with the origin at the BOTTOM-LEFT corner
// and y growing upward, the same convention as Input and Display. UV rectangles of images are normalised
// with the origin at the image's bottom-left as well. The 3D pass uses the world's left-handed frame and
// the camera's matrices; its viewport is in the same pixel space.

#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// ---- 3D pass -------------------------------------------------------------------------------------------

struct Camera3D {
    Matrix4x4 view;           // world to view (see Matrix4x4::LookAt)
    Matrix4x4 projection;     // view to clip (see Matrix4x4::Perspective)
    Rect viewport;            // pixels; an empty rect means the whole surface
    bool clearColor = false;  // clear the viewport to background (otherwise only depth is cleared)
    Color background = Color::Black();
};

struct DirectionalLight {
    Vector3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
};

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 world;
    Color color = Color::White();
    bool unlit = false;  // colour as given, no lighting (glows, markers)
};

// ---- 2D pass -------------------------------------------------------------------------------------------

struct CornerRadii {
    float bottomLeft = 0, bottomRight = 0, topRight = 0, topLeft = 0;
    static constexpr CornerRadii All(float r) { return {r, r, r, r}; }
    constexpr bool operator==(const CornerRadii&) const = default;
};

struct DropShadow {
    Vector2 offset;  // pixels; {0, -8} casts the shadow below the shape
    float blur = 0;  // pixels over which the shadow fades out
    Color color = Color::Clear();
    constexpr bool Visible() const { return color.a > 0; }
    constexpr bool operator==(const DropShadow&) const = default;

    // As the theme file writes a shadow.
    static constexpr auto JsonFields() {
        return JsonTable(JsonField("offset", &DropShadow::offset),
                         JsonField("blur", &DropShadow::blur).Range(0, 500),
                         JsonField("color", &DropShadow::color));
    }
};

struct RoundedRect {
    Rect rect;
    CornerRadii radii;
    Color fill = Color::White();
    float borderWidth = 0;  // drawn inside the rect
    Color borderColor = Color::Clear();
    DropShadow shadow;
};

struct ImageDraw {
    Rect rect;
    std::shared_ptr<const Image> image;
    Rect uv{0, 0, 1, 1};
    Color tint = Color::White();
    CornerRadii radii;           // rounded corners clip the picture
    std::uint64_t revision = 0;  // the picture's revision when drawn (set by DrawImage)
};

// A flat four-cornered shape in any orientation (a line segment, a slice of an area under a line). The
// corners are on screen, in the order bottom-left, top-left, top-right, bottom-right of the shape's own
// frame; `local` places each corner in that frame, around the shape's centre, where the shape is the
// rounded box `halfSize` with corners of `radius` (its edges are anti-aliased there). A convex shape whose
// local box never ends inside it (halfSize huge) is filled edge to edge without any rounding.
struct UiQuad {
    Vector2 corners[4];
    Vector2 local[4];
    Vector2 halfSize;
    float radius = 0;
    Color color = Color::White();
    // The rectangle around the corners.
    Rect Bounds() const;
};

// Glyph quads laid out by a Font; they sample the font's atlas.
struct TextRun {
    std::shared_ptr<const Image> atlas;
    Color color = Color::Black();
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    std::uint64_t atlasGeneration = 0;  // glyph places are valid for this generation of the atlas only
};

enum class UiItemKind : std::uint8_t { RoundedRect, Image, Text, PushClip, PopClip, Quad };

// One 2D item in draw order; index points into the list of its kind.
struct UiItem {
    UiItemKind kind;
    float opacity;  // group opacity times the item's own, multiplies every alpha of the item
    std::uint32_t index;
};

class RenderList {
public:
    // Empties the frame but keeps the allocations, so a list reused every frame stops allocating.
    void Clear();
    // Adds what `part` draws after what this list draws (its camera and light, when it has them, replace
    // these; its clear colour is not taken).
    void Append(const RenderList& part);

    // Colour of the whole surface before anything is drawn.
    void SetClearColor(Color color) { _clearColor = color; }
    Color ClearColor() const { return _clearColor; }

    // 3D pass (skipped when no camera is set).
    void SetCamera(const Camera3D& camera);
    bool HasCamera() const { return _hasCamera; }
    const Camera3D& Camera() const { return _camera; }
    void SetLight(const DirectionalLight& light) { _light = light; }
    const DirectionalLight& Light() const { return _light; }
    void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& world, Color color, bool unlit = false);
    const std::vector<MeshDraw>& MeshDraws() const { return _meshes; }

    // 2D pass. Group opacity: every item drawn between PushOpacity and PopOpacity has its alpha multiplied
    // (nested groups multiply). Clips nest too: a pushed clip is intersected with the current one.
    void PushOpacity(float opacity);
    void PopOpacity();
    float CurrentOpacity() const { return _opacity; }
    void PushClip(Rect rect);
    void PopClip();
    Rect CurrentClip() const;
    bool HasClip() const { return !_clipStack.empty(); }

    void DrawRoundedRect(const RoundedRect& rect, float opacity = 1);
    void DrawRect(Rect rect, Color fill, float radius = 0, float opacity = 1);
    void DrawImage(const ImageDraw& image, float opacity = 1);
    // A line `width` pixels thick from `from` to `to` with round ends (so segments of a polyline join
    // smoothly); one thin quad, drawn in the same batch as shapes.
    void DrawLine(Vector2 from, Vector2 to, float width, Color color, float opacity = 1);
    void DrawPolyline(std::span<const Vector2> points, float width, Color color, float opacity = 1);
    // The area between the polyline and the horizontal line y = baseline, one quad per segment (the
    // segments' shared edges meet without a seam or an overlap, so a translucent fill stays even).
    void DrawArea(std::span<const Vector2> points, float baseline, Color color, float opacity = 1);
    // Lays out the text with the font now (rasterising missing glyphs) and records its quads.
    // origin: left end of the first line's baseline. grow thickens the glyphs (Font::Layout).
    void DrawText(Font& font, float size, Vector2 origin, Color color, std::string_view utf8,
                  float opacity = 1, float grow = 0);
    // The text over a copy of it grown by `outline` pixels in the outline's colour (readable on any
    // background); a clear colour or no width draws the text alone.
    void DrawOutlinedText(Font& font, float size, Vector2 origin, Color color, Color outlineColor,
                          float outline, std::string_view utf8, float opacity = 1);

    const std::vector<UiItem>& UiItems() const { return _items; }
    const std::vector<RoundedRect>& RoundedRects() const { return _rects; }
    const std::vector<ImageDraw>& Images() const { return _images; }
    const std::vector<TextRun>& TextRuns() const { return _texts; }
    const std::vector<GlyphQuad>& Glyphs() const { return _glyphs; }
    const std::vector<UiQuad>& Quads() const { return _quads; }
    // Clip rectangles of the PushClip items, already intersected with their parents.
    const std::vector<Rect>& Clips() const { return _clips; }
    // The last 2D item that covers the whole surface with opaque pixels (a full-screen backdrop): the 3D pass
    // and every item before it cannot show. Nothing when no item does.
    std::optional<size_t> OpaqueCover(Vector2 surface) const;

private:
    void AddItem(UiItemKind kind, float opacity, size_t index);

    Color _clearColor = Color::Black();
    bool _hasCamera = false;
    Camera3D _camera;
    DirectionalLight _light;
    std::vector<MeshDraw> _meshes;

    std::vector<UiItem> _items;
    std::vector<RoundedRect> _rects;
    std::vector<ImageDraw> _images;
    std::vector<TextRun> _texts;
    std::vector<GlyphQuad> _glyphs;
    std::vector<UiQuad> _quads;
    std::vector<Rect> _clips;
    std::vector<Rect> _clipStack;
    std::vector<float> _opacityStack;
    float _opacity = 1;
};

}  // namespace Engine
