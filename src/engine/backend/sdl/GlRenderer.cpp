/*
 * Draws a RenderList with OpenGL ES: instanced meshes first, then the UI as batched quads. Render
 * prepares instance data and UI vertices once, then clears and redraws each changed area under a
 * scissor. If an offscreen frame exists, it keeps the unchanged pixels and is copied to the window
 * at the end; otherwise drawing goes straight to the window. Textures and meshes are uploaded on
 * first use and cached by id through weak references. Everything here needs the GL context
 * current, except OnContextLost, which only forgets names so that the next Render builds them
 * again.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include "engine/backend/sdl/EmbeddedShaders.h"
#include "engine/backend/sdl/GlCheck.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace Engine {

namespace {

// The mode is written into every vertex (params[2]) instead of a uniform, so shapes, shadows,
// pictures and text can share one draw call. The ui shader has to use the same numbers.
constexpr int ModeShape = 0;
constexpr int ModeShadow = 1;
constexpr int ModeImage = 2;
constexpr int ModeText = 3;
// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr size_t MaxQuadsPerBatch = 16384;
// Unused GPU copies (their CPU image or mesh is gone) are released this often.
constexpr std::uint64_t EvictEveryFrames = 120;

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Clamp01(std::isfinite(v) ? v : 0) * 255.0f + 0.5f);
}

// Only alpha is scaled; the colour stays unpremultiplied until the shader.
Color WithOpacity(Color c, float opacity) {
    return {c.r, c.g, c.b, c.a * opacity};
}

bool Finite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Points attributes 3 to 11 at the instance data in the bound array buffer: the world matrix at
// float 0, the normal matrix at 16, the colour at 25 and the unlit flag at 29, 30 floats in all.
// The layout of Instance must match. The offset selects the first instance of a group, because ES
// 3.0 draw calls have no base instance.
void SetInstanceAttributes(size_t offsetBytes) {
    const GLsizei stride = static_cast<GLsizei>(sizeof(float) * 30);
    const auto at = [&](size_t floats) {
        return reinterpret_cast<const void*>(offsetBytes + floats * sizeof(float));
    };
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, at(i * 4));
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride, at(16 + i * 3));
    }
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, stride, at(29));
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Frees nothing of the caches, buffers or targets, so Shutdown has to run before it while the
// context is current. After Shutdown or OnContextLost the program ids are 0, and destroying them
// makes no GL call.
GlRenderer::~GlRenderer() = default;

// Both programs are built before either result is checked, so the log shows the errors of both. On
// failure _initialized stays false and the next Render tries again.
bool GlRenderer::Initialize() {
    const auto start = std::chrono::steady_clock::now();
    const bool ui = _uiProgram.Build("ui", Shaders::UiVert, Shaders::UiFrag);
    const bool mesh = _meshProgram.Build("mesh", Shaders::MeshVert, Shaders::MeshFrag);
    _shaderBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ui || !mesh) {
        _uiProgram.Destroy();
        _meshProgram.Destroy();
        return false;
    }
    // Locations belong to one linked program, so they are fetched again each time this runs, for
    // instance after a lost context.
    _uViewportSize = _uiProgram.Uniform("u_viewportSize");
    _uAtlas = _uiProgram.Uniform("u_atlas");
    _uImage = _uiProgram.Uniform("u_image");
    _uViewProjection = _meshProgram.Uniform("u_viewProjection");
    _uLightDirection = _meshProgram.Uniform("u_lightDirection");
    _uLightColor = _meshProgram.Uniform("u_lightColor");
    _uAmbient = _meshProgram.Uniform("u_ambient");
    _uPointPosition = _meshProgram.Uniform("u_pointPosition");
    _uPointColor = _meshProgram.Uniform("u_pointColor");
    _uPointRange = _meshProgram.Uniform("u_pointRange");
    CreateObjects();
    _initialized = true;
    return BRISKO_GL_CHECK("GlRenderer::Initialize"), true;
}

void GlRenderer::CreateObjects() {
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVertexBuffer);
    glGenBuffers(1, &_uiIndexBuffer);
    glBindVertexArray(_uiVao);
    // One index pattern serves every batch: quad q uses vertices 4q..4q+3.
    std::vector<std::uint16_t> indices(MaxQuadsPerBatch * 6);
    // Quad 1 gets the indices 4, 5, 6, 4, 6, 7. The last quad, 16383, starts at vertex 65532 and
    // ends at 65535, the largest value 16 bits can hold, so the batch limit cannot be raised with
    // this index type.
    for (size_t q = 0; q < MaxQuadsPerBatch; ++q) {
        const auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {
            base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
            base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<long>(q * 6));
    }
    // The index buffer binding is stored in the bound vertex array, so this must happen while
    // _uiVao is bound; DrawUi relies on it and never binds the indices itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertexBuffer);
    for (GLuint i = 0; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
    }
    glBindVertexArray(0);

    glGenVertexArrays(1, &_meshVao);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_meshVao);
    for (GLuint i = 0; i <= 11; ++i) {
        glEnableVertexAttribArray(i);
        // Attributes 0 to 2 (position, normal, uv) advance with each vertex; 3 to 11 advance once
        // per instance.
        glVertexAttribDivisor(i, i >= 3 ? 1 : 0);
    }
    glBindVertexArray(0);

    // Stands in for the atlas or picture a batch does not have, so both samplers always find a
    // valid texture.
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would
    // count as incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The new buffers have no storage yet. Zero makes UploadStream allocate it on first use, also
    // after a lost context, when the old sizes would otherwise still stand here.
    _uiBufferBytes = 0;
    _instanceBufferBytes = 0;
}

// Needs the context the objects were made in. After OnContextLost it returns at once, so stale
// names are never passed to a GL delete call.
void GlRenderer::Shutdown() {
    if (!_initialized) {
        return;
    }
    for (auto& [id, t] : _textures) {
        glDeleteTextures(1, &t.id);
    }
    for (auto& [id, m] : _meshes) {
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    _textures.clear();
    _meshes.clear();
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteVertexArrays(1, &_meshVao);
    const GLuint buffers[3] = {_uiVertexBuffer, _uiIndexBuffer, _instanceBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &_whiteTexture);
    DeleteSceneTarget();
    DeleteMultisampleTarget();
    _uiProgram.Destroy();
    _meshProgram.Destroy();
    _initialized = false;
}

// Makes no GL call: the objects died with their context, and their old names could already belong
// to new objects. Clearing the caches forces fresh uploads, and the zeroed scene size makes
// EnsureSceneTarget create a new target, whose first frame is drawn whole.
void GlRenderer::OnContextLost() {
    _textures.clear();
    _meshes.clear();
    _uiProgram.Forget();
    _meshProgram.Forget();
    _uiVao = _meshVao = _uiVertexBuffer = _uiIndexBuffer = _instanceBuffer = _whiteTexture = 0;
    _sceneFramebuffer = _sceneColor = _sceneDepth = 0;
    _sceneWidth = _sceneHeight = 0;
    _msaaFramebuffer = _msaaColor = _msaaDepth = 0;
    _msaaWidth = _msaaHeight = 0;
    _initialized = false;
}

// Returns the GL texture of an image, uploading it when it is new or its revision has changed. The
// image must not be null. An upload leaves the texture bound on the active unit, which DrawUi
// resets to unit 0 when it finishes.
GLuint GlRenderer::TextureFor(const std::shared_ptr<const Image>& image) {
    GpuTexture& t = _textures[image->Id()];
    if (t.id != 0 && t.revision == image->Revision()) {
        return t.id;
    }
    const bool created = t.id == 0;
    if (created) {
        glGenTextures(1, &t.id);
    }
    t.source = image;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 5
    // pixels wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool coverage = image->Format() == PixelFormat::R8;
    const GLenum format = coverage ? GL_RED : GL_RGBA;
    // Storage is allocated only for a new texture or a changed size. Otherwise the pixels are
    // replaced in place, and the filter and wrap settings made at creation remain. Either way the
    // whole image is sent, however little of it changed.
    if (created || t.width != image->Width() || t.height != image->Height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, image->Width(), image->Height(), 0,
                     format, GL_UNSIGNED_BYTE, image->Data());
        // Glyphs are drawn at their rasterised size, so nearest sampling keeps them exact; pictures scale.
        const GLint filter = coverage ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->Width(), image->Height(), format, GL_UNSIGNED_BYTE,
                        image->Data());
    }
    t.width = image->Width();
    t.height = image->Height();
    t.revision = image->Revision();
    ++_stats.textureUploads;
    BRISKO_GL_CHECK("GlRenderer::TextureFor");
    return t.id;
}

// Uploads a mesh once and never compares revisions, so vertices changed later under the same id
// would not reach the GPU. The pointer leads into the cache and is good only until that entry is
// removed; Draw3D uses it at once.
const GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& m = _meshes[mesh->Id()];
    if (m.vertexBuffer != 0) {
        return &m;
    }
    // A weak reference: the cache does not keep the CPU mesh alive, and EvictUnused sees when its
    // last owner is gone.
    m.source = mesh;
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint16_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    BRISKO_GL_CHECK("GlRenderer::MeshFor");
    return &m;
}

// Deletes GPU copies whose image or mesh no longer has an owner. Render calls it before building
// the frame's batches, so no batch of that frame holds a deleted texture name. erase returns the
// next entry, which is why the iterator advances only in the other branch.
void GlRenderer::EvictUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Fills the array buffer with this frame's data, growing it (to twice the need) when it is too small.
void UploadStream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Starting from 0, a need of 1000 bytes allocates 2000; a later 1500 fits, and 2500
        // allocates 5000. The size never shrinks. Storage must exist before glBufferSubData, which
        // cannot write past the end of the buffer.
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Returns true only when the target still holds the previous frame, not merely when it exists.
// After creating or resizing it returns false although _sceneFramebuffer is set; Render then draws
// everything, but still into this target.
bool GlRenderer::EnsureSceneTarget(int width, int height) {
    // A failure is remembered, so the driver is not asked, and the error not logged, on every
    // frame.
    if (_sceneUnavailable) {
        return false;
    }
    if (_sceneFramebuffer != 0 && _sceneWidth == width && _sceneHeight == height) {
        return true;
    }
    if (_sceneFramebuffer == 0) {
        glGenFramebuffers(1, &_sceneFramebuffer);
        glGenRenderbuffers(1, &_sceneColor);
        glGenRenderbuffers(1, &_sceneDepth);
    }
    // On a resize the same names get new storage, which discards their contents.
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::ErrorFormat("GlRenderer: no offscreen frame (status 0x{0:x}); every frame is drawn whole",
                         status);
        DeleteSceneTarget();
        _sceneUnavailable = true;
        return false;
    }
    _sceneWidth = width;
    _sceneHeight = height;
    // A new target holds nothing yet: the first frame into it is drawn whole.
    return false;
}

// Unlike EnsureSceneTarget, returns true for a newly made target as well: its contents need not
// survive, because each area is cleared, drawn and resolved within the same frame.
bool GlRenderer::EnsureMultisampleTarget(int width, int height) {
    if (_msaaFramebuffer != 0 && _msaaWidth == width && _msaaHeight == height) {
        return true;
    }
    if (_msaaUnavailable) {
        return false;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The lowered count is kept: asking for 8 where the driver offers 4 leaves _samples at 4, and
    // that is the value SetMultisampling compares with next time.
    _samples = std::min(_samples, static_cast<int>(most));
    if (_samples < 2) {
        Log::Warning("GlRenderer: the driver has no multisampling; edges stay hard");
        _msaaUnavailable = true;
        return false;
    }
    if (_msaaFramebuffer == 0) {
        glGenFramebuffers(1, &_msaaFramebuffer);
        glGenRenderbuffers(1, &_msaaColor);
        glGenRenderbuffers(1, &_msaaDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
    // The colour format has to equal that of the scene target, because ES 3.0 resolves only
    // between identical formats.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::WarningFormat("GlRenderer: no multisampled frame (status 0x{0:x}); edges stay hard", status);
        DeleteMultisampleTarget();
        _msaaUnavailable = true;
        return false;
    }
    _msaaWidth = width;
    _msaaHeight = height;
    return true;
}

void GlRenderer::DeleteMultisampleTarget() {
    if (_msaaFramebuffer != 0) {
        glDeleteFramebuffers(1, &_msaaFramebuffer);
        const GLuint buffers[2] = {_msaaColor, _msaaDepth};
        glDeleteRenderbuffers(2, buffers);
    }
    _msaaFramebuffer = _msaaColor = _msaaDepth = 0;
    _msaaWidth = _msaaHeight = 0;
}

// Takes effect at the next Render: deleting the target makes EnsureMultisampleTarget build one
// with the new count. Values below 1 become 1, which turns multisampling off.
void GlRenderer::SetMultisampling(int samples) {
    if (samples == _samples) {
        return;
    }
    _samples = std::max(samples, 1);
    // An earlier failure may have been due to the old count, so the new one gets its own attempt.
    _msaaUnavailable = false;
    // Every pixel of the world changes with it.
    _drawWhole = true;
    // Before initialization there are no GL objects to delete, and perhaps no context either.
    if (_initialized) {
        DeleteMultisampleTarget();
    }
}

void GlRenderer::DeleteSceneTarget() {
    if (_sceneFramebuffer != 0) {
        glDeleteFramebuffers(1, &_sceneFramebuffer);
        const GLuint buffers[2] = {_sceneColor, _sceneDepth};
        glDeleteRenderbuffers(2, buffers);
    }
    _sceneFramebuffer = _sceneColor = _sceneDepth = 0;
    _sceneWidth = _sceneHeight = 0;
}

// Draws one frame and brings the window up to date. The damage says which areas differ from the
// frame before; the window age goes to the window history, which works out what the back buffer
// still lacks.
void GlRenderer::Render(const RenderList& frame, int width, int height, const FrameDamage& damage,
                        int windowAge) {
    // Reset before the early return, so a frame that could not be drawn reports zeros, not the
    // figures of the one before.
    _stats = {};
    if (!_initialized && !Initialize()) {
        return;
    }
    // Happens on frames 120, 240 and so on. The counter rises before the test, so the very first
    // frame does not evict.
    if (++_frame % EvictEveryFrames == 0) {
        EvictUnused();
    }
    // A zero-sized surface would make the framebuffer attachments incomplete, and the offscreen
    // frame would then be marked unavailable for good.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const Rect surface(0, 0, static_cast<float>(width), static_cast<float>(height));
    // Nothing below a full-screen backdrop shows: neither the world nor the items before it are drawn.
    const std::optional<size_t> cover = frame.OpaqueCover(surface.Size());
    const bool world = !cover && frame.HasCamera() && !frame.MeshDraws().empty() && Prepare3D(frame);
    // The world is drawn multisampled and resolved into the offscreen frame (the window's own format may not
    // take a resolve).
    const bool multisampled = world && _samples > 1 && !_sceneUnavailable;
    // Frames drawn whole go straight to the window until the first frame drawn in part needs the offscreen
    // frame: making it (and the copy to the window) costs llvmpipe about 50 ms, which the start need not pay.
    const bool kept =
        (_sceneFramebuffer != 0 || !damage.IsFull() || multisampled) && EnsureSceneTarget(width, height);
    // Must follow the EnsureSceneTarget call above, which may have created the scene framebuffer
    // or, on failure, set it back to 0. Without a scene framebuffer there is nothing to resolve
    // into, and the world is drawn with one sample.
    const bool resolve = multisampled && _sceneFramebuffer != 0 && EnsureMultisampleTarget(width, height);
    _stats.samples = resolve ? _samples : 1;
    // Areas to draw anew; the offscreen frame keeps the rest from the frames before.
    std::vector<Rect> areas;
    // kept is false with no offscreen frame, and also when it was made or resized just now. In all
    // these cases there are no old pixels to build on, so one area covers the whole surface.
    if (!kept || damage.IsFull() || _drawWhole) {
        areas.push_back(surface);
        _drawWhole = false;
    } else {
        areas = damage.Rects();
    }
    _stats.damagePixels = 0;
    for (const Rect& a : areas) {
        // Overlapping areas are counted once for each, just as they are drawn.
        _stats.damagePixels += static_cast<int>(a.width * a.height);
    }
    // The vertices are built once and reused for every area. A single area covering the surface
    // passes null, which skips the overlap test for each quad. Items start at the opaque cover
    // when there is one, so the cover itself is still drawn.
    const bool ui =
        !frame.UiItems().empty() &&
        PrepareUi(frame, cover.value_or(0), areas.size() == 1 && areas[0] == surface ? nullptr : &areas);
    // glClear leaves depth untouched while depth writes are off, so the mask is set before the
    // loop.
    glDepthMask(GL_TRUE);
    const Color clear = frame.ClearColor();
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& area : areas) {
        const GLint x = static_cast<GLint>(area.x), y = static_cast<GLint>(area.y);
        const GLsizei w = static_cast<GLsizei>(area.width), h = static_cast<GLsizei>(area.height);
        // When there is no offscreen frame _sceneFramebuffer is 0, which is the window itself.
        glBindFramebuffer(GL_FRAMEBUFFER, resolve ? _msaaFramebuffer : _sceneFramebuffer);
        glScissor(x, y, w, h);
        glViewport(0, 0, width, height);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        // The scissor confines the clear to this area; the rest keeps the earlier pixels. Clearing
        // first also matters for translucent items, which would otherwise blend onto their own
        // previous image.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (world) {
            Draw3D(frame, width, height, area);
        }
        // Resolved before the UI, which is then drawn on single-sample pixels. Source and
        // destination rectangles are equal because a multisample resolve cannot move or scale. The
        // last bind makes the scene target current for DrawUi again.
        if (resolve) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sceneFramebuffer);
            glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
        }
        if (ui) {
            DrawUi(width, height);
        }
    }
    // Blits obey the scissor as well, so leaving it on would cut the copies to the window down to
    // the last area.
    glDisable(GL_SCISSOR_TEST);
    // What the window lacks of this frame: its changed areas, and those of the frames its back buffer missed.
    const std::vector<Rect> copies = _windowHistory.Repair(windowAge, areas, surface.Size());
    // With no offscreen frame the picture is already in the window and the copies go unused. The
    // history is still told about each frame's areas.
    if (_sceneFramebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        for (const Rect& r : copies) {
            const GLint x0 = static_cast<GLint>(r.x), y0 = static_cast<GLint>(r.y);
            const GLint x1 = static_cast<GLint>(r.XMax()), y1 = static_cast<GLint>(r.YMax());
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            _stats.presentPixels += (x1 - x0) * (y1 - y0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    BRISKO_GL_CHECK("GlRenderer::Render");
}

// Fills and uploads the instances for the whole frame, once, before Render loops over its areas.
// Returns false when nothing can be drawn, and Render then treats the frame as having no world.
bool GlRenderer::Prepare3D(const RenderList& frame) {
    // Group by mesh so each distinct mesh is one instanced draw.
    const auto& draws = frame.MeshDraws();
    _meshOrder.clear();
    for (std::uint32_t i = 0; i < draws.size(); ++i) {
        // Draws without a mesh or without indices are dropped here, so Draw3D can use the mesh of
        // every entry unchecked.
        if (draws[i].mesh && !draws[i].mesh->Indices().empty()) {
            _meshOrder.emplace_back(draws[i].mesh->Id(), i);
        }
    }
    // Draws of the meshes 7, 3, 7 become (3, 1), (7, 0), (7, 2), as mesh id and draw index: two
    // groups, hence two draw calls. Stability keeps list order within a mesh.
    std::stable_sort(_meshOrder.begin(), _meshOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Instance k belongs to _meshOrder[k]. Draw3D depends on this when it turns a position in the
    // order into a byte offset.
    _instances.resize(_meshOrder.size());
    for (size_t k = 0; k < _meshOrder.size(); ++k) {
        const MeshDraw& d = draws[_meshOrder[k].second];
        Instance& inst = _instances[k];
        std::copy(std::begin(d.world.m), std::end(d.world.m), inst.world);
        // Normals transform with the inverse transpose, so scaled shapes keep correct shading.
        const float* m = d.world.m;
        const float a = m[0], b = m[4], c = m[8], e = m[1], f = m[5], g = m[9], h = m[2], i = m[6], j = m[10];
        const float det = a * (f * j - g * i) - b * (e * j - g * h) + c * (e * i - f * h);
        // A transform that flattens an axis has determinant 0 and no inverse; dividing would fill
        // the matrix with infinities or NaN. The identity keeps the values finite.
        if (std::fabs(det) > 1e-12f) {
            const float s = 1.0f / det;
            // Columns of (M^-1)^T: the cofactor matrix divided by the determinant.
            const float n[9] = {(f * j - g * i) * s, (c * i - b * j) * s, (b * g - c * f) * s,
                                (g * h - e * j) * s, (a * j - c * h) * s, (c * e - a * g) * s,
                                (e * i - f * h) * s, (b * h - a * i) * s, (a * f - b * e) * s};
            // n holds M^-1 row-major; reading it as columns transposes it.
            for (int r = 0; r < 3; ++r) {
                for (int col = 0; col < 3; ++col) {
                    inst.normal[col * 3 + r] = n[r * 3 + col];
                }
            }
        } else {
            const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            std::copy(std::begin(identity), std::end(identity), inst.normal);
        }
        inst.color[0] = d.color.r;
        inst.color[1] = d.color.g;
        inst.color[2] = d.color.b;
        inst.color[3] = d.color.a;
        inst.unlit = d.unlit ? 1.0f : 0.0f;
    }
    _stats.meshInstances = static_cast<int>(_instances.size());
    if (_instances.empty()) {
        return false;
    }
    UploadStream(_instanceBuffer, _instanceBufferBytes, _instances.data(),
                 _instances.size() * sizeof(Instance));
    return true;
}

// Draws the world inside one area and runs once per area, with the framebuffer bound and the
// scissor set by Render. It needs Prepare3D to have returned true for this frame. The scissor and
// the full viewport are restored before it returns.
void GlRenderer::Draw3D(const RenderList& frame, int width, int height, const Rect& area) {
    const Camera3D& camera = frame.Camera();
    Rect viewport = camera.viewport;
    // An empty or non-finite camera viewport means the whole surface.
    if (viewport.width <= 0 || viewport.height <= 0 || !Finite(viewport)) {
        viewport = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    }
    const GLint vx = static_cast<GLint>(viewport.x), vy = static_cast<GLint>(viewport.y);
    const GLsizei vw = static_cast<GLsizei>(viewport.width), vh = static_cast<GLsizei>(viewport.height);
    glViewport(vx, vy, vw, vh);
    if (camera.clearColor) {
        // The viewport's part of the area only; the area's scissor comes back for the draws.
        const GLint x0 = std::max(vx, static_cast<GLint>(area.x)),
                    y0 = std::max(vy, static_cast<GLint>(area.y));
        const GLint x1 = std::min(vx + vw, static_cast<GLint>(area.XMax()));
        const GLint y1 = std::min(vy + vh, static_cast<GLint>(area.YMax()));
        // glClear ignores the viewport and heeds only the scissor, so the overlap is set as
        // scissor. With an area from x 0 to 100 and a viewport from 50 to 250, only 50 to 100 is
        // cleared. Depth needs no clear here, since Render has just done it.
        if (x1 > x0 && y1 > y0) {
            glScissor(x0, y0, x1 - x0, y1 - y0);
            glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glScissor(static_cast<GLint>(area.x), static_cast<GLint>(area.y), static_cast<GLsizei>(area.width),
                  static_cast<GLsizei>(area.height));
    }
    const auto& draws = frame.MeshDraws();

    glUseProgram(_meshProgram.Id());
    // The view applies first, then the projection. One product for all instances; each brings its
    // own world matrix as attributes.
    const Matrix4x4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, viewProjection.m);
    const DirectionalLight& light = frame.Light();
    const Vector3 dir = light.direction.Normalized();
    glUniform3f(_uLightDirection, dir.x, dir.y, dir.z);
    glUniform3f(_uLightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(_uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
    // No point light: a black one with a unit range (the shader divides by it).
    const PointLight& point = frame.GetPointLight();
    // Without a range the colour is scaled to black, so the light adds nothing wherever its
    // position happens to be.
    const float pointScale = point.range > 0 ? point.intensity : 0.0f;
    glUniform3f(_uPointPosition, point.position.x, point.position.y, point.position.z);
    glUniform3f(_uPointColor, point.color.r * pointScale, point.color.g * pointScale,
                point.color.b * pointScale);
    glUniform1f(_uPointRange, point.range > 0 ? point.range : 1.0f);

    // Depth testing and culling are switched on for the meshes only and off again below.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind so that Cross(b - a, c - a) is the outward normal; seen through a left-handed camera
    // that is clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindVertexArray(_meshVao);
    size_t start = 0;
    // Each pass takes a run of equal mesh ids. For the ids 3, 7, 7 the first run is 0 to 1 and the
    // second 1 to 3, drawn as two instances.
    while (start < _meshOrder.size()) {
        size_t end = start;
        while (end < _meshOrder.size() && _meshOrder[end].first == _meshOrder[start].first) {
            ++end;
        }
        const GpuMesh* gpu = MeshFor(draws[_meshOrder[start].second].mesh);
        // glVertexAttribPointer remembers whichever array buffer is bound when it is called. The
        // mesh buffer is therefore bound for attributes 0 to 2 and the instance buffer afterwards
        // for 3 to 11; swapping the binds would read the wrong data.
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer);
        const GLsizei stride = sizeof(MeshVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        SetInstanceAttributes(start * sizeof(Instance));
        // Bound for every group, because the vertex array holds just one index buffer and MeshFor
        // may have changed it during an upload.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++_stats.drawCalls;
        start = end;
    }
    // Unbound so that a later index buffer bind cannot alter this vertex array.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, width, height);
}

// Adds an upright quad. The area may be larger than the shape, to leave room for soft edges, while
// center and halfSize describe the shape itself.
void GlRenderer::AddQuad(Rect area, Rect uv, Vector2 center, Vector2 halfSize, const CornerRadii& radii,
                         Color color, Color borderColor, float borderWidth, float blur, int mode,
                         GLuint image, GLuint atlas) {
    // Corners in the order the index pattern expects: bottom-left, top-left, top-right, bottom-right.
    const Vector2 corners[4] = {{area.XMin(), area.YMin()},
                                {area.XMin(), area.YMax()},
                                {area.XMax(), area.YMax()},
                                {area.XMax(), area.YMin()}};
    const Vector2 uvs[4] = {
        {uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
    Vector2 local[4];
    for (int k = 0; k < 4; ++k) {
        // Positions relative to the shape's centre, independent of the margin. A shape from x 10
        // to 110 in an area from 9 to 111 has half width 50 and local x from -51 to 51, so the
        // shader can tell inside from outside.
        local[k] = corners[k] - center;
    }
    AddCorners(area, corners, local, uvs, halfSize, radii, color, borderColor, borderWidth, blur, mode, image,
               atlas);
}

// The shared end of all quad building: tests the quad against the changed areas, finds a batch for
// it and appends four vertices. The bounds serve the overlap test only; the corners need not form
// an upright rectangle.
void GlRenderer::AddCorners(Rect bounds, const Vector2 (&corners)[4], const Vector2 (&local)[4],
                            const Vector2 (&uvs)[4], Vector2 halfSize, const CornerRadii& radii, Color color,
                            Color borderColor, float borderWidth, float blur, int mode, GLuint image,
                            GLuint atlas) {
    // The comparisons are strict, so a quad that merely touches an area is left out: one starting
    // at x = 100 does not overlap an area ending there.
    if (_areas != nullptr && std::none_of(_areas->begin(), _areas->end(), [&](const Rect& a) {
            return bounds.XMin() < a.XMax() && bounds.XMax() > a.XMin() && bounds.YMin() < a.YMax() &&
                   bounds.YMax() > a.YMin();
        })) {
        // Outside every area drawn anew: the offscreen frame already shows it.
        return;
    }
    // Start a new batch when this quad needs a different picture or atlas than the current batch holds.
    Batch* batch = _batches.empty() ? nullptr : &_batches.back();
    // A batch has one slot for a picture and one for an atlas, where 0 means free or not needed. A
    // plain shape, text from atlas 5 and picture 7 all fit one batch; picture 8 then opens
    // another. Only the latest batch is considered, because adding to an earlier one would change
    // the painting order.
    const bool fits = batch != nullptr && batch->quadCount < MaxQuadsPerBatch &&
                      (image == 0 || batch->image == 0 || batch->image == image) &&
                      (atlas == 0 || batch->atlas == 0 || batch->atlas == atlas);
    if (!fits) {
        _batches.push_back({0, 0, _vertices.size() / 4, 0});
        batch = &_batches.back();
    }
    // Zero is not written, or a plain shape would take away the picture that earlier quads of the
    // batch need.
    if (image != 0) {
        batch->image = image;
    }
    if (atlas != 0) {
        batch->atlas = atlas;
    }
    ++batch->quadCount;

    UiVertex v{};
    v.halfWidth = halfSize.x;
    v.halfHeight = halfSize.y;
    // A corner can be no rounder than half the shorter side: with half sizes 50 and 20, a radius
    // of 999 becomes 20. The order bottom-left, bottom-right, top-right, top-left must match the
    // shader.
    const float maxRadius = std::min(halfSize.x, halfSize.y);
    v.radii[0] = std::clamp(radii.bottomLeft, 0.0f, maxRadius);
    v.radii[1] = std::clamp(radii.bottomRight, 0.0f, maxRadius);
    v.radii[2] = std::clamp(radii.topRight, 0.0f, maxRadius);
    v.radii[3] = std::clamp(radii.topLeft, 0.0f, maxRadius);
    v.color[0] = ToByte(color.r);
    v.color[1] = ToByte(color.g);
    v.color[2] = ToByte(color.b);
    v.color[3] = ToByte(color.a);
    v.borderColor[0] = ToByte(borderColor.r);
    v.borderColor[1] = ToByte(borderColor.g);
    v.borderColor[2] = ToByte(borderColor.b);
    v.borderColor[3] = ToByte(borderColor.a);
    v.params[0] = borderWidth;
    v.params[1] = blur;
    v.params[2] = static_cast<float>(mode);
    // The clip travels with the vertices and not as GL state, so a change of clip does not end a
    // batch.
    std::copy(std::begin(_clip), std::end(_clip), v.clip);
    // Only position, uv and local position differ between the corners; everything set above is
    // repeated four times.
    for (int k = 0; k < 4; ++k) {
        v.x = corners[k].x;
        v.y = corners[k].y;
        v.u = uvs[k].x;
        v.v = uvs[k].y;
        v.localX = local[k].x;
        v.localY = local[k].y;
        _vertices.push_back(v);
    }
}

// Turns the UI items from firstItem on into vertices and batches, in list order, which is also the
// painting order. A null areas pointer keeps every quad. The pointer is stored in _areas for
// AddCorners and belongs to the caller, so it may be used only during this call.
void GlRenderer::BuildQuads(const RenderList& frame, size_t firstItem, const std::vector<Rect>* areas) {
    _vertices.clear();
    _batches.clear();
    _areas = areas;
    std::vector<Rect> clipStack;
    const auto setClip = [&] {
        if (clipStack.empty()) {
            // With no clip active the limits lie far beyond any screen, so the shader needs no
            // special case.
            _clip[0] = _clip[1] = -1e9f;
            _clip[2] = _clip[3] = 1e9f;
        } else {
            const Rect& c = clipStack.back();
            _clip[0] = c.XMin();
            _clip[1] = c.YMin();
            _clip[2] = c.XMax();
            _clip[3] = c.YMax();
        }
    };
    // _clip still holds the last value of the previous build, so it is reset before the first
    // item.
    setClip();
    const Rect fullUv(0, 0, 1, 1);
    for (size_t i = firstItem; i < frame.UiItems().size(); ++i) {
        const UiItem& item = frame.UiItems()[i];
        // The count test reuses a batch that is still empty, for example after an item that drew
        // nothing. Clip items draw nothing themselves and need no batch.
        if (!_batching && !_batches.empty() && _batches.back().quadCount > 0 &&
            item.kind != UiItemKind::PushClip && item.kind != UiItemKind::PopClip) {
            // Unbatched peer: every item gets its own draw call.
            _batches.push_back({0, 0, _vertices.size() / 4, 0});
        }
        switch (item.kind) {
            case UiItemKind::PushClip:
                // The rectangle is taken as it stands; nothing here intersects it with the clips
                // below it on the stack.
                clipStack.push_back(frame.Clips()[item.index]);
                setClip();
                break;
            case UiItemKind::PopClip:
                // A pop can arrive without its push, because items before firstItem are skipped.
                if (!clipStack.empty()) {
                    clipStack.pop_back();
                }
                setClip();
                break;
            case UiItemKind::RoundedRect: {
                const RoundedRect& r = frame.RoundedRects()[item.index];
                // Leaves the switch and thereby skips this item alone; the shadow goes with it.
                if (!Finite(r.rect) || r.rect.width <= 0 || r.rect.height <= 0) {
                    break;
                }
                const Vector2 half = r.rect.Size() / 2;
                // Added before the fill so that it lies underneath.
                if (r.shadow.Visible() && std::isfinite(r.shadow.blur) && std::isfinite(r.shadow.offset.x) &&
                    std::isfinite(r.shadow.offset.y)) {
                    const float blur = std::max(r.shadow.blur, 0.0f);
                    // The quad has to reach as far as the blur fades: a blur of 8 gives 13 pixels
                    // on each side, so a rectangle 100 wide needs a quad 126 wide.
                    const float pad = blur * 1.5f + 1;
                    const Vector2 c = r.rect.Center() + r.shadow.offset;
                    const Rect area(c.x - half.x - pad, c.y - half.y - pad, r.rect.width + 2 * pad,
                                    r.rect.height + 2 * pad);
                    AddQuad(area, fullUv, c, half, r.radii, WithOpacity(r.shadow.color, item.opacity),
                            Color::Clear(), 0, blur, ModeShadow, 0, 0);
                }
                // One pixel of margin leaves room for the anti-aliased edge.
                const Rect area(r.rect.x - 1, r.rect.y - 1, r.rect.width + 2, r.rect.height + 2);
                const float border = std::isfinite(r.borderWidth) ? std::max(r.borderWidth, 0.0f) : 0.0f;
                AddQuad(area, fullUv, r.rect.Center(), half, r.radii, WithOpacity(r.fill, item.opacity),
                        WithOpacity(r.borderColor, item.opacity), border, 0, ModeShape, 0, 0);
                break;
            }
            case UiItemKind::Image: {
                const ImageDraw& d = frame.Images()[item.index];
                if (!Finite(d.rect) || d.rect.width <= 0 || d.rect.height <= 0) {
                    break;
                }
                // Runs before the overlap test in AddCorners, so a picture outside the changed
                // areas is uploaded as well.
                const GLuint texture = TextureFor(d.image);
                // Images store the top row first; the uv rect's origin is the bottom-left, so flip v.
                const float inset = 1.0f / std::max(d.rect.width, 1.0f);
                const Rect area(d.rect.x - 1, d.rect.y - 1, d.rect.width + 2, d.rect.height + 2);
                // Extend the uv by the same one-pixel margin so the picture is not stretched.
                const float du = d.uv.width * inset, dv = d.uv.height / std::max(d.rect.height, 1.0f);
                // For a full picture 100 pixels square, du and dv are 0.01: the quad is 102 pixels
                // wide and u runs from -0.01 over a width of 1.02, while v starts at 1.01 with
                // height -1.02. Each pixel thus still covers 0.01, and clamping to the edge
                // handles the margin.
                const Rect uv(d.uv.x - du, 1.0f - (d.uv.y - dv), d.uv.width + 2 * du,
                              -(d.uv.height + 2 * dv));
                AddQuad(area, uv, d.rect.Center(), d.rect.Size() / 2, d.radii,
                        WithOpacity(d.tint, item.opacity), Color::Clear(), 0, 0, ModeImage, texture, 0);
                break;
            }
            case UiItemKind::Quad: {
                const UiQuad& q = frame.Quads()[item.index];
                if (!Finite(q.Bounds())) {
                    break;
                }
                // This item has no picture, so the texture coordinates stay zero. Corners and
                // local positions come ready from the item, which lets it take forms AddQuad
                // cannot build.
                const Vector2 uvs[4] = {};
                const CornerRadii radii = CornerRadii::All(q.radius);
                AddCorners(q.Bounds(), q.corners, q.local, uvs, q.halfSize, radii,
                           WithOpacity(q.color, item.opacity), Color::Clear(), 0, 0, ModeShape, 0, 0);
                break;
            }
            case UiItemKind::Text: {
                const TextRun& run = frame.TextRuns()[item.index];
                if (!run.atlas || run.atlas->Empty()) {
                    break;
                }
                const GLuint atlas = TextureFor(run.atlas);
                const float aw = static_cast<float>(run.atlas->Width()),
                            ah = static_cast<float>(run.atlas->Height());
                const Color color = WithOpacity(run.color, item.opacity);
                const auto& glyphs = frame.Glyphs();
                // Caps the run at the glyphs that exist, so a count that is too large cannot read
                // past the list.
                const size_t end = std::min<size_t>(run.firstGlyph + run.glyphCount, glyphs.size());
                for (size_t g = run.firstGlyph; g < end; ++g) {
                    const GlyphQuad& q = glyphs[g];
                    // Atlas rows run top-down, and so does texture t from the first row: the glyph's top edge
                    // maps to atlasY.
                    const Rect uv(q.atlasX / aw, (q.atlasY + q.atlasHeight) / ah, q.atlasWidth / aw,
                                  -static_cast<float>(q.atlasHeight) / ah);
                    // No margin here, unlike shapes and pictures: the atlas is sampled with
                    // nearest filtering, and each glyph must map exactly onto its own pixels.
                    AddQuad(q.screen, uv, q.screen.Center(), q.screen.Size() / 2, {}, color, Color::Clear(),
                            0, 0, ModeText, 0, atlas);
                }
                break;
            }
        }
    }
    // Unbatched mode can leave an empty batch behind when the last items drew nothing; removing it
    // avoids a draw call of zero indices and keeps EncodeUi's count right.
    if (!_batches.empty() && _batches.back().quadCount == 0) {
        _batches.pop_back();
    }
}

// Builds the batches without drawing and returns how many there are. Vertices stay on the CPU, but
// pictures and atlases are still uploaded, so frames with these need a current context.
size_t GlRenderer::EncodeUi(const RenderList& frame) {
    BuildQuads(frame, 0, nullptr);
    return _batches.size();
}

// Returns false when no quad is left, for example because none touches a changed area; Render then
// skips DrawUi and leaves the vertex buffer alone.
bool GlRenderer::PrepareUi(const RenderList& frame, size_t firstItem, const std::vector<Rect>* areas) {
    BuildQuads(frame, firstItem, areas);
    _stats.quads2D = static_cast<int>(_vertices.size() / 4);
    if (_vertices.empty()) {
        return false;
    }
    UploadStream(_uiVertexBuffer, _uiBufferBytes, _vertices.data(), _vertices.size() * sizeof(UiVertex));
    return true;
}

// Draws all batches of the last PrepareUi. Render calls it once per area and lets the scissor cut
// the result, so the draw call and batch counts grow with the number of areas.
void GlRenderer::DrawUi(int width, int height) {
    glUseProgram(_uiProgram.Id());
    glUniform2f(_uViewportSize, static_cast<float>(width), static_cast<float>(height));
    // These are texture units, not texture names; they match the units activated in the loop.
    glUniform1i(_uAtlas, 0);
    glUniform1i(_uImage, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The fragment shader writes premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertexBuffer);
    const GLsizei stride = sizeof(UiVertex);
    for (const Batch& batch : _batches) {
        // The index pattern starts at vertex 0 for every batch, so the attribute pointers move
        // instead: a batch whose first quad is 10 starts 40 vertices into the buffer. This also
        // lets a frame hold more vertices than 16-bit indices can reach.
        const size_t base = batch.firstQuad * 4 * sizeof(UiVertex);
        const auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, localX)));
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, halfWidth)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radii)));
        // The colour bytes are normalized, so the shader receives 0 to 255 as 0 to 1.
        glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
        glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, borderColor)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, params)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, clip)));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.atlas ? batch.atlas : _whiteTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, batch.image ? batch.image : _whiteTexture);
        // Six indices for each quad; the null pointer means the start of the index buffer stored
        // in _uiVao.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
        ++_stats.drawCalls;
        ++_stats.batches2D;
    }
    // TextureFor binds on whichever unit is active, so the next frame's uploads expect unit 0
    // again.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace Engine
