#pragma once
// Emits the 3D world of the main camera into the frame: the camera and light, every visible mesh
// renderer, the particles (camera-facing quads or small meshes), and the camera-facing texts as 2D text
// at their projected places (added before the UI, so the UI stays on top). It installs itself into the
// runtime the first time something drawable is enabled; it draws only when the backend draws frames.

#include "engine/render/Mesh.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <vector>

namespace Engine {

class Camera;
class Font;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderList;
class TextMesh;

class WorldRenderSystem : public ISystem {
public:
    // Before the UI canvas.
    static constexpr int WorldRenderOrder = -100;

    WorldRenderSystem();
    ~WorldRenderSystem() override;
    WorldRenderSystem(const WorldRenderSystem&) = delete;
    WorldRenderSystem& operator=(const WorldRenderSystem&) = delete;

    static WorldRenderSystem& Instance();
    static WorldRenderSystem* TryInstance();

    int RenderOrder() const override { return WorldRenderOrder; }
    Redraw::Layer DrawnLayer() const override { return Redraw::World; }
    const char* Name() const override { return "the world"; }
    void Render(RenderList& frame) override;
    // The world as this camera sees it (headless tools and tests call it directly).
    void RenderCamera(const Camera& camera, RenderList& frame);

    void Register(MeshRenderer* renderer);
    void Unregister(MeshRenderer* renderer);
    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    void Register(TextMesh* text);
    void Unregister(TextMesh* text);
    void Register(Light* light);
    void Unregister(Light* light);

private:
    void DrawTexts(const Camera& camera, RenderList& frame);

    std::vector<MeshRenderer*> _renderers;
    std::vector<ParticleSystem*> _particles;
    std::vector<TextMesh*> _texts;
    std::vector<Light*> _lights;
    std::shared_ptr<Font> _regular;
    std::shared_ptr<Font> _bold;
    bool _fontFailed = false;
    Runtime* _runtime;
};

}  // namespace Engine
