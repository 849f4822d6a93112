#pragma once
// The house world of the main scene: the house's anchors with LevelPivots, the work area, the level
// progression, the creatures, the drone spawner, the camera rig (swipes turn the house, walls in the way are
// cut away; its ray turns taps into clicks on drones; the room framed under a dusk sky), the light, and the
// floor trigger the packages land on. Laid out by config/world.json (WorldConfig).

#include "content/GlobalConfig.h"
#include "content/WorldConfig.h"

namespace Engine {
class Scene;
class GameObject;
class Transform;
}  // namespace Engine

namespace Brisko::Content {

class GameplayScene {
public:
    // The main-scene part: builds the world from the shipped layout into the scene being loaded. The
    // controllers keep references into `config`, which must outlive the scene (the run's configuration does).
    static void Build(Engine::Scene& scene, const GlobalConfig& config);
    static void Build(const WorldConfig& world, const GlobalConfig& config);

    // Parts of the build, for scenes that compose their own.
    static Engine::GameObject* BuildHouse(const WorldConfig& world);
    // The camera rig; with the house's root, the camera frames the room and draws the sky behind it.
    static Engine::GameObject* BuildCamera(const WorldConfig& world, Engine::Transform* roomRoot = nullptr);
    static Engine::GameObject* BuildLight(const WorldConfig& world);
    // The lamp's point light under the house's root; null when it has no range or its anchor is missing.
    static Engine::GameObject* BuildLampLight(const WorldConfig& world, Engine::Transform* houseRoot);
    static Engine::GameObject* BuildControllers(Engine::GameObject* house, const GlobalConfig& config,
                                                Engine::GameObject* cameraRig = nullptr);

    // The layer of the walls the camera looks through to find which ones block the view.
    static constexpr int WallLayer = 8;
};

}  // namespace Brisko::Content
