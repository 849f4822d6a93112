#pragma once
// Executes a RenderList with OpenGL ES 3.0 only (so the same code serves Android):
// - 3D: meshes grouped by mesh and drawn instanced (one draw call per distinct mesh), Lambert lighting with
//   one directional light and ambient, depth test, back faces culled; multisampled when asked (smooth
//   edges) and resolved into the offscreen frame.
// - 2D: every item becomes quads in one vertex array uploaded once per frame; one program draws rounded
//   rectangles with borders (signed distance), their soft shadows, images and text. Clipping is done in the
//   fragment shader, so a new draw call is needed only when the picture or the glyph atlas changes.
// From the first frame drawn in part on, frames are drawn into an offscreen frame (a framebuffer object)
// that keeps its pixels, and only the damaged areas of a frame are drawn anew, with the scissor (quads wholly
// outside them are left out); then only what the window's back buffer lacks is copied to it. GPU copies of
// meshes and images are made on first use and refreshed when an image's revision changes; after a context
// loss, OnContextLost() forgets every GL name and everything is re-created from the CPU data, the next frame
// drawn whole.

#include "engine/backend/sdl/GlProgram.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/RenderList.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

struct RenderStats {
    int drawCalls = 0;
    int batches2D = 0;
    int quads2D = 0;
    int meshInstances = 0;
    int textureUploads = 0;
    int damagePixels = 0;   // pixels drawn anew
    int presentPixels = 0;  // pixels copied from the offscreen frame to the window
    int samples = 1;        // of the world's pixels (more than 1: multisampled)
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current ES 3.0 context. False (with the driver's log) when a program does not build.
    bool Initialize();
    bool Initialized() const { return _initialized; }
    // Deletes GL objects; the context must still be current.
    void Shutdown();
    // The context went away with all its objects: forget them; the next Render re-creates them.
    void OnContextLost();

    // Draws the frame inside `damage` (everything when the offscreen frame is new) and copies to the window's
    // framebuffer what it lacks: `windowAge` says what the window's back buffer holds (0: nothing known, so
    // everything is copied; n: the frame rendered n frames before, so only what changed since is copied).
    void Render(const RenderList& frame, int width, int height,
                const FrameDamage& damage = FrameDamage::Full(), int windowAge = 0);
    const RenderStats& Stats() const { return _stats; }
    // Seconds the last Initialize spent compiling and linking programs.
    double ShaderBuildSeconds() const { return _shaderBuildSeconds; }
    // The CPU half of the 2D pass alone: builds the frame's quads and batches, issues no draw call.
    // Returns the number of batches (measurements; textures must already be uploaded).
    size_t EncodeUi(const RenderList& frame);
    // Off: one draw call per 2D item (the unbatched peer for measurements).
    void SetBatching(bool enabled) { _batching = enabled; }
    // Samples per pixel of the world (smooth edges); 1 or less: off. Clamped to what the driver offers; a
    // driver without multisampling draws hard edges, with a warning.
    void SetMultisampling(int samples);
    int Multisampling() const { return _samples; }

private:
    struct UiVertex {
        float x, y, u, v;
        float localX, localY, halfWidth, halfHeight;
        float radii[4];
        std::uint8_t color[4];
        std::uint8_t borderColor[4];
        float params[4];
        float clip[4];
    };
    struct Batch {
        GLuint image = 0;
        GLuint atlas = 0;
        size_t firstQuad = 0;
        size_t quadCount = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        std::weak_ptr<const Image> source;
    };
    struct GpuMesh {
        GLuint vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
    };
    struct Instance {
        float world[16];
        float normal[9];
        float color[4];
        float unlit;
    };

    void CreateObjects();
    // False when there is no offscreen frame of this size holding the previous frame (a new one is made).
    bool EnsureSceneTarget(int width, int height);
    void DeleteSceneTarget();
    // The multisampled frame the world is drawn into before it is resolved into the offscreen frame.
    bool EnsureMultisampleTarget(int width, int height);
    void DeleteMultisampleTarget();
    bool Prepare3D(const RenderList& frame);
    void Draw3D(const RenderList& frame, int width, int height, const Rect& area);
    bool PrepareUi(const RenderList& frame, size_t firstItem, const std::vector<Rect>* areas);
    void DrawUi(int width, int height);
    // The quads of the items from firstItem on; areas: where quads must touch to be kept (null: everywhere).
    void BuildQuads(const RenderList& frame, size_t firstItem, const std::vector<Rect>* areas);
    void AddQuad(Rect area, Rect uv, Vector2 center, Vector2 halfSize, const CornerRadii& radii, Color color,
                 Color borderColor, float borderWidth, float blur, int mode, GLuint image, GLuint atlas);
    // The same with corners anywhere (a rotated or slanted quad); `bounds` holds them all.
    void AddCorners(Rect bounds, const Vector2 (&corners)[4], const Vector2 (&local)[4],
                    const Vector2 (&uvs)[4], Vector2 halfSize, const CornerRadii& radii, Color color,
                    Color borderColor, float borderWidth, float blur, int mode, GLuint image, GLuint atlas);
    GLuint TextureFor(const std::shared_ptr<const Image>& image);
    const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void EvictUnused();

    bool _initialized = false;
    bool _batching = true;
    RenderStats _stats;
    double _shaderBuildSeconds = 0;
    std::uint64_t _frame = 0;

    GlProgram _uiProgram;
    GlProgram _meshProgram;
    GLint _uViewportSize = -1, _uAtlas = -1, _uImage = -1;
    GLint _uViewProjection = -1, _uLightDirection = -1, _uLightColor = -1, _uAmbient = -1;
    GLint _uPointPosition = -1, _uPointColor = -1, _uPointRange = -1;
    GLuint _uiVao = 0, _uiVertexBuffer = 0, _uiIndexBuffer = 0;
    GLuint _meshVao = 0, _instanceBuffer = 0;
    GLuint _whiteTexture = 0;
    size_t _uiBufferBytes = 0, _instanceBufferBytes = 0;

    GLuint _sceneFramebuffer = 0, _sceneColor = 0, _sceneDepth = 0;
    int _sceneWidth = 0, _sceneHeight = 0;
    bool _sceneUnavailable = false;
    GLuint _msaaFramebuffer = 0, _msaaColor = 0, _msaaDepth = 0;
    int _msaaWidth = 0, _msaaHeight = 0;
    int _samples = 1;
    bool _msaaUnavailable = false;
    bool _drawWhole = false;
    DamageHistory _windowHistory;

    std::vector<UiVertex> _vertices;
    std::vector<Batch> _batches;
    const std::vector<Rect>* _areas = nullptr;
    float _clip[4] = {};
    std::vector<Instance> _instances;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> _meshOrder;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
};

}  // namespace Engine
