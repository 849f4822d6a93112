/*
 * Turns loaded coin looks into particle system settings and fills the effects configuration in two
 * layers: the theme's colours first, then whatever the JSON file gives. ApplyTo changes just the
 * system passed to it, but systems whose looks have the same side count share one mesh.
 */
#include "content/EffectsConfig.h"

#include "engine/json/JsonReader.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <map>

namespace Brisko::Content {

namespace {

// Puts the two ends in order, so a file may give them either way round: {3, 2} becomes 2 to 3.
Engine::ParticleRange Range(const std::array<float, 2>& values) {
    return {std::min(values[0], values[1]), std::max(values[0], values[1])};
}

// One mesh per side count for every coin effect (the renderer uploads each mesh once).
std::shared_ptr<const Engine::Mesh> CoinMesh(int sides) {
    static std::map<int, std::shared_ptr<const Engine::Mesh>> meshes;
    auto& mesh = meshes[sides];
    if (!mesh) {
        mesh = std::make_shared<const Engine::Mesh>(Engine::Mesh::Coin(sides));
    }
    return mesh;
}

}  // namespace

void CoinEffectLook::ApplyTo(Engine::ParticleSystem& system) const {
    // The lifetime field has no range of its own, so negative ends are raised to 0 here: {-1, 1.4}
    // gives 0 to 1.4.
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
    system.SetRenderMesh(CoinMesh(sides));
    // A coin: a wide, thin disc stood on its edge, so its spin shows as a flip.
    system.SetRenderMeshScale({1, 0.18f, 1});
    system.SetRenderMeshRotation(Engine::Quaternion::Euler(90, 0, 0));
}

EffectsConfig EffectsConfig::Load(const ThemePalette& palette, std::string_view file) {
    EffectsConfig config;
    // Must come before the read, or the palette would overwrite colours given by the file.
    config.tapText.color = config.bonusText.color = palette.reward;
    config.bonusText.gemsColor = palette.rewardGems;
    config.tapText.outline = config.bonusText.outline = palette.rewardEdge;
    Engine::JsonReader reader{std::string(file)};
    if (std::optional<Engine::Json> root = reader.ReadObjectFile(std::string(file))) {
        reader.Read(*root, config);
    }
    return config;
}

}  // namespace Brisko::Content
