#include "content/RoomView.h"

#include "engine/display/Display.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/Camera.h"
#include "engine/world/MeshFilter.h"
#include "engine/world/MeshRenderer.h"
#include "ui/views/UICanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brisko::Content {

namespace {

constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;
// The canvas height the bars are authored against.
constexpr float ReferenceHeight = 1920;

Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Engine::Transform* Plate(Engine::Transform* parent, const char* name, Engine::Color color) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->AddComponent<Engine::MeshFilter>(Engine::PrimitiveType::Quad);
    object->AddComponent<Engine::MeshRenderer>(color, true);
    return object->GetTransform();
}

// The same stars on every run: a small linear congruential generator, not the library's distributions.
float NextShare(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void RoomView::Start() {
    _camera = GetGameObject()->GetComponent<Engine::Camera>();
    BuildSky();
    Frame();
}

void RoomView::LateUpdate() {
    Engine::Camera* camera = _camera.Get();
    if (camera != nullptr && (std::fabs(camera->Aspect() - _aspect) > 1e-4f ||
                              (CoveredShares() - _covered).SqrMagnitude() > 1e-8f)) {
        Frame();
    }
}

Engine::Vector2 RoomView::CoveredShares() const {
    const Engine::Display& display = Engine::Runtime::Current().GetDisplay();
    const float height = static_cast<float>(display.Height());
    const UI::Views::UICanvas* ui = UI::Views::UICanvas::Instance();
    const Engine::Canvas* canvas = ui != nullptr ? ui->Canvas() : nullptr;
    if (canvas == nullptr || height <= 0 || canvas->ScaleFactor() <= 0) {
        // No interface: the bars as they stand on the reference phone.
        return {_settings.coveredTop / ReferenceHeight, _settings.coveredBottom / ReferenceHeight};
    }
    const float units = height / canvas->ScaleFactor();
    // A display that reports no safe area has no insets.
    const Engine::Rect safe =
        display.SafeArea().height > 0 ? display.SafeArea() : Engine::Rect(0, 0, 1, height);
    const float topInset = std::max(0.0f, height - safe.y - safe.height) / canvas->ScaleFactor();
    const float bottomInset = std::max(0.0f, safe.y) / canvas->ScaleFactor();
    return {(_settings.coveredTop + topInset) / units, (_settings.coveredBottom + bottomInset) / units};
}

void RoomView::BuildSky() {
    const RoomViewSettings& s = _settings;
    Engine::GameObject* sky = Engine::GameObject::Create("Sky", GetTransform());
    _sky = sky->GetTransform();
    const int bands = std::max(1, s.skyBands);
    for (int i = 0; i < bands; ++i) {
        const float share = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0.0f;
        _bands.emplace_back(Plate(_sky.Get(), "Band", Mix(s.skyTop, s.skyBottom, share)));
    }
    unsigned state = s.starSeed;
    for (int i = 0; i < s.stars; ++i) {
        // Stars thin out toward the horizon: most stand in the upper part of the sky.
        const float x = NextShare(state) - 0.5f;
        const float y = 0.5f - NextShare(state) * NextShare(state);
        const float brightness = 0.55f + 0.45f * NextShare(state);
        Engine::Color color = s.starColor;
        color = Mix(s.skyTop, color, brightness);
        _starPlaces.push_back({x, y});
        _stars.emplace_back(Plate(_sky.Get(), "Star", color));
    }
}

void RoomView::Frame() {
    Engine::Camera* camera = _camera.Get();
    Engine::Transform* room = _roomRoot.Get();
    if (camera == nullptr || room == nullptr) {
        return;
    }
    const RoomViewSettings& s = _settings;
    _aspect = camera->Aspect();
    _covered = CoveredShares();
    Engine::Transform* self = GetTransform();
    const Engine::Vector3 local = self->LocalPosition();
    // The room's corners seen from the camera as it stands without its offset.
    float xMax = 0;
    float yMin = 1e30f;
    float yMax = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const Engine::Vector3 corner{(i & 1) ? s.roomMax.x : s.roomMin.x, (i & 2) ? s.roomMax.y : s.roomMin.y,
                                     (i & 4) ? s.roomMax.z : s.roomMin.z};
        Engine::Vector3 p = self->InverseTransformPoint(room->TransformPoint(corner));
        p.y += local.y;
        if (p.z < 0.1f) {
            continue;
        }
        xMax = std::max(xMax, std::fabs(p.x) / p.z);
        yMin = std::min(yMin, p.y / p.z);
        yMax = std::max(yMax, p.y / p.z);
    }
    if (yMax < yMin) {
        return;
    }
    const Engine::Vector3 centre =
        self->InverseTransformPoint(room->TransformPoint((s.roomMin + s.roomMax) * 0.5f));
    // In the projection's units the free area between the bars is centred at (bottom - top), with a half
    // height of what the bars leave; the room fills its share of it across and up.
    const float halfFree = std::max(0.1f, 1 - _covered.x - _covered.y);
    const float freeCentre = _covered.y - _covered.x;
    const float margin = std::clamp(s.margin, 0.1f, 1.0f);
    const float tanHalf =
        std::clamp(std::max((yMax - yMin) / (2 * halfFree * margin), xMax / (_aspect * margin)), 0.09f, 1.7f);
    const float shift = ((yMax + yMin) / 2 - freeCentre * tanHalf) * std::max(centre.z, 0.1f);
    self->SetLocalPosition({local.x, shift, local.z});
    camera->SetFieldOfView(2 * std::atan(tanHalf) * Degrees);
    LaySky(tanHalf);
}

void RoomView::LaySky(float tanHalf) {
    Engine::Transform* sky = _sky.Get();
    Engine::Camera* camera = _camera.Get();
    if (sky == nullptr || camera == nullptr) {
        return;
    }
    // Just inside the far plane, a little larger than the view.
    const float distance = camera->FarClipPlane() * 0.9f;
    const float height = 2 * distance * tanHalf * 1.05f;
    const float width = height * _aspect;
    sky->SetLocalPosition({0, 0, distance});
    const float band = height / static_cast<float>(std::max<size_t>(1, _bands.size()));
    for (size_t i = 0; i < _bands.size(); ++i) {
        if (Engine::Transform* t = _bands[i].Get()) {
            t->SetLocalPosition({0, height / 2 - (static_cast<float>(i) + 0.5f) * band, 0});
            // A hair taller than the band, so no seam shows between neighbours.
            t->SetLocalScale({width, band * 1.02f, 1});
        }
    }
    const float star = _settings.starSize * height;
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (Engine::Transform* t = _stars[i].Get()) {
            t->SetLocalPosition({_starPlaces[i].x * width, _starPlaces[i].y * height, -0.5f});
            t->SetLocalEulerAngles({0, 0, 45});
            t->SetLocalScale({star, star, 1});
        }
    }
}

}  // namespace Brisko::Content
