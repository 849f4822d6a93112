#include "content/EffectsConfig.h"

#include "engine/json/JsonReader.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace Brisko::Content {

namespace {

Engine::ParticleRange Range(const std::array<float, 2>& values) {
    return {std::min(values[0], values[1]), std::max(values[0], values[1])};
}

}  // namespace

void CoinEffectLook::ApplyTo(Engine::ParticleSystem& system) const {
    system.SetStartLifetime(Range({std::max(0.0f, lifetime[0]), std::max(0.0f, lifetime[1])}));
    system.SetStartSpeed(Range(speed));
    system.SetStartSize(Range(size));
    system.SetGravityModifier(gravity);
    system.SetStartRotation(Engine::ParticleRange(0, 360));
    system.SetAngularVelocity(Range(spin));
    system.SetShape(Engine::ParticleSystemShape::Cone);
    system.SetShapeAngle(coneAngle);
    system.SetShapeRadius(radius);
    system.SetEndSizeFactor(endSize);
    system.SetFadeOut(true);
    system.SetStartColor(color);
    system.SetSimulationSpace(Engine::ParticleSystemSimulationSpace::World);
    system.SetRenderMode(Engine::ParticleSystemRenderMode::Mesh);
    system.SetRenderMesh(Engine::PrimitiveType::Cylinder);
    // A coin: a wide, thin disc stood on its edge, so its spin shows as a flip.
    system.SetRenderMeshScale({1, 0.18f, 1});
    system.SetRenderMeshRotation(Engine::Quaternion::Euler(90, 0, 0));
}

EffectsConfig EffectsConfig::Load(std::string_view file) {
    EffectsConfig config;
    Engine::JsonReader reader{std::string(file)};
    if (std::optional<Engine::Json> root = reader.ReadObjectFile(std::string(file))) {
        reader.Read(*root, config);
    }
    return config;
}

}  // namespace Brisko::Content
