/*
 * Draws the registered lights, meshes, particles and texts through a camera into a render list.
 * Components add and remove themselves through Register and Unregister, and the lists hold plain
 * pointers that the system does not own. Render picks the main camera, and RenderCamera sets the
 * view and light first, then adds meshes, particles and finally texts. Layers and enabled state
 * are checked at draw time, so a change to either needs no new registration.
 */
#include "engine/world/WorldRenderSystem.h"

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshFilter.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine {

namespace {

// The slot in the runtime's local storage that owns the system; it stays empty until Instance()
// fills it.
struct RenderHolder {
    std::unique_ptr<WorldRenderSystem> system;
};

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // A second registration changes nothing, so an item is not drawn twice. The list keeps the
    // order of registration, which also decides which light is used.
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

bool Drawn(const Component* c, int cullingMask) {
    const GameObject* o = c->GetGameObject();
    const int layer = o->Layer();
    // Layer 5 becomes bit 32, which must be set in the culling mask. A layer outside 0 to 31 gets
    // no bit and is not drawn, which also avoids an undefined shift; the shift is unsigned so that
    // layer 31 works.
    const int bit = layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    return (bit & cullingMask) != 0 && c->IsActiveAndEnabled();
}

}  // namespace

// The runtime is remembered so that the destructor leaves the one it joined, even if another is
// current by then.
WorldRenderSystem::WorldRenderSystem() : _runtime(&Runtime::Current()) {
    _runtime->AddSystem(this);
}

WorldRenderSystem::~WorldRenderSystem() {
    _runtime->RemoveSystem(this);
}

WorldRenderSystem& WorldRenderSystem::Instance() {
    auto& holder = RuntimeLocal<RenderHolder>();
    if (!holder.system) {
        holder.system = std::make_unique<WorldRenderSystem>();
    }
    return *holder.system;
}

// Looks without creating, so a component being disabled does not bring the system to life; null
// means there is nothing to unregister from.
WorldRenderSystem* WorldRenderSystem::TryInstance() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Local<RenderHolder>().system.get() : nullptr;
}

void WorldRenderSystem::Register(MeshRenderer* renderer) {
    AddOnce(_renderers, renderer);
}
void WorldRenderSystem::Unregister(MeshRenderer* renderer) {
    std::erase(_renderers, renderer);
}
void WorldRenderSystem::Register(ParticleSystem* system) {
    AddOnce(_particles, system);
}
void WorldRenderSystem::Unregister(ParticleSystem* system) {
    std::erase(_particles, system);
}
void WorldRenderSystem::Register(TextMesh* text) {
    AddOnce(_texts, text);
}
void WorldRenderSystem::Unregister(TextMesh* text) {
    std::erase(_texts, text);
}
void WorldRenderSystem::Register(Light* light) {
    AddOnce(_lights, light);
}
void WorldRenderSystem::Unregister(Light* light) {
    std::erase(_lights, light);
}

void WorldRenderSystem::Render(RenderList& frame) {
    // Without a main camera nothing is added to the frame, not even a background.
    if (Camera* camera = Camera::Main()) {
        RenderCamera(*camera, frame);
    }
}

void WorldRenderSystem::RenderCamera(const Camera& camera, RenderList& frame) {
    Camera3D view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.viewport = camera.PixelRect();
    view.clearColor = camera.ClearFlags() == CameraClearFlags::SolidColor;
    view.background = camera.BackgroundColor();
    frame.SetCamera(view);

    const int mask = camera.CullingMask();
    for (Light* light : _lights) {
        // Only the first enabled light in registration order is used; the culling mask plays no
        // part. With none enabled, SetLight is not called.
        if (light->IsActiveAndEnabled()) {
            DirectionalLight l;
            l.direction = light->Direction();
            l.color = light->GetColor();
            l.intensity = light->Intensity();
            l.ambient = light->Ambient();
            frame.SetLight(l);
            break;
        }
    }

    for (MeshRenderer* renderer : _renderers) {
        if (!Drawn(renderer, mask)) {
            continue;
        }
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        // A renderer may stand without a filter or a mesh, for instance while its object is still
        // being built, and is then passed over.
        if (filter == nullptr || !filter->SharedMesh()) {
            continue;
        }
        frame.DrawMesh(filter->SharedMesh(), renderer->GetTransform()->LocalToWorldMatrix(),
                       renderer->GetColor(), renderer->Unlit());
    }

    const Quaternion facing = camera.GetTransform()->Rotation();
    const Vector3 forward = facing * Vector3::Forward();
    auto quad = Mesh::Shared(PrimitiveType::Quad);
    for (ParticleSystem* system : _particles) {
        if (!Drawn(system, mask) || system->ParticleCount() == 0) {
            continue;
        }
        // Chooses the mesh and the transform, and is also passed to DrawMesh where mesh renderers
        // pass Unlit(): quads are drawn unlit, particle meshes are lit.
        const bool billboard = system->RenderMode() == ParticleSystemRenderMode::Billboard;
        auto mesh = billboard ? quad : system->RenderMeshData();
        for (const Particle& p : system->Particles()) {
            const float size = system->CurrentSize(p);
            Matrix4x4 m;
            if (billboard) {
                m = Matrix4x4::TRS(system->WorldPosition(p),
                                   facing * Quaternion::AngleAxis(p.rotation, forward),
                                   Vector3::One() * size);
            } else {
                m = Matrix4x4::TRS(
                    system->WorldPosition(p),
                    Quaternion::AngleAxis(p.rotation, Vector3::Up()) * system->RenderMeshRotation(),
                    system->RenderMeshScale() * size);
            }
            frame.DrawMesh(mesh, m, system->CurrentColor(p), billboard);
        }
    }

    DrawTexts(camera, frame);
}

void WorldRenderSystem::DrawTexts(const Camera& camera, RenderList& frame) {
    struct Item {
        TextMesh* text;
        Vector3 screen;
        float size;
    };
    std::vector<Item> items;
    const Rect pixels = camera.PixelRect();
    // The field of view is in degrees and vertical, as it is set against the pixel height below.
    const float halfTan = std::tan(camera.FieldOfView() * Deg2Rad * 0.5f);
    for (TextMesh* text : _texts) {
        if (!Drawn(text, camera.CullingMask()) || text->Text().empty()) {
            continue;
        }
        Vector3 screen = camera.WorldToScreenPoint(text->GetTransform()->Position());
        // The z of the screen point is the depth from the camera. With a near plane above zero,
        // this also keeps the division below away from zero and from points behind the camera.
        if (screen.z <= camera.NearClipPlane() || screen.z >= camera.FarClipPlane()) {
            continue;
        }
        // At depth z the view is 2 * z * halfTan units high. With 60 degrees, 1080 pixels and
        // depth 10 that is about 11.55 units, or 93.5 pixels per unit, so a character size of 0.25
        // at scale 1 becomes about 23 pixels.
        const float pixelsPerUnit = pixels.height / (2 * screen.z * halfTan);
        const float size =
            text->CharacterSize() * std::fabs(text->GetTransform()->LossyScale().y) * pixelsPerUnit;
        // Too small to read, or absurdly large (a label right in front of the lens).
        if (!(size >= 1) || size > 1024) {
            // The negated comparison also drops a NaN size.
            continue;
        }
        items.push_back({text, screen, size});
    }
    if (items.empty()) {
        return;
    }
    // Fonts are fetched only once a text is really to be drawn. A failure is remembered, so the
    // error is logged once and not on every frame.
    if (!_regular && !_fontFailed) {
        _regular = Font::Shared(Font::RegularPath);
        _bold = Font::Shared(Font::BoldPath);
        if (!_regular) {
            _fontFailed = true;
            Log::Error("World texts are not drawn: the font could not be loaded");
        }
    }
    if (!_regular) {
        return;
    }
    // Far texts first, so nearer ones are drawn over them.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.screen.z > b.screen.z; });
    for (const Item& item : items) {
        // Bold texts fall back to the regular font if the bold one did not load.
        Font& font = item.text->Bold() && _bold ? *_bold : *_regular;
        std::vector<std::string_view> lines;
        std::string_view rest = item.text->Text();
        while (true) {
            // Empty lines are kept: "a\n\nb" gives "a", "" and "b", and a trailing break adds an
            // empty last line that counts in the block height. The views point into the
            // component's own string, so the text must not change while they are in use.
            size_t nl = rest.find('\n');
            lines.push_back(rest.substr(0, nl));
            if (nl == std::string_view::npos) {
                break;
            }
            rest = rest.substr(nl + 1);
        }
        const Color color = item.text->GetColor();
        Color outline = item.text->OutlineColor();
        outline.a *= color.a;
        const FontMetrics metrics = font.Metrics(item.size);
        const float blockHeight = metrics.lineHeight * static_cast<float>(lines.size());
        // Relies on the enum listing three columns per row, top to bottom: MiddleRight is 5, so
        // column 5 % 3 = 2 (right) and row 5 / 3 = 1 (middle). Reordering the enum would break
        // this.
        const int anchor = static_cast<int>(item.text->Anchor());
        const int column = anchor % 3;  // left, centre, right
        const int row = anchor / 3;     // upper, middle, lower
        // Screen y grows upwards and top is the upper edge of the block. An upper anchor hangs the
        // block below the point; for two lines of height 20, a middle anchor raises the edge by 20
        // and a lower one by 40.
        float top = item.screen.y;
        if (row == 1) {
            top += blockHeight / 2;
        } else if (row == 2) {
            top += blockHeight;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // Measured per line, so each line is centred or right-aligned by itself.
            const float width = font.MeasureText(lines[i], item.size);
            float x = item.screen.x;
            if (column == 1) {
                x -= width / 2;
            } else if (column == 2) {
                x -= width;
            }
            // The first baseline lies one ascent below the top, the others a line height apart:
            // top 500, ascent 15 and line height 20 give 485, then 465.
            const float baseline = top - metrics.ascent - metrics.lineHeight * static_cast<float>(i);
            frame.DrawOutlinedText(font, item.size, {x, baseline}, color, outline,
                                   item.text->OutlineWidth() * item.size, lines[i]);
        }
    }
}

}  // namespace Engine
