#pragma once
// The gameplay half of the main scene: the house's anchors with LevelPivots, the work area, the level
// progression, the creatures, the drone spawner, the camera that turns taps into clicks on drones, the
// floor the packages land on, and the bootstrap that initialises the controllers.

namespace Engine {
class Scene;
class GameObject;
}  // namespace Engine

namespace Brisko::Content {

class GameplayScene {
public:
    // Builds into the scene being loaded. The bootstrap object comes last, so its Start runs after every
    // other object of the scene has started.
    static void Build(Engine::Scene& scene);

    // Parts of the build, for scenes that compose their own.
    static Engine::GameObject* BuildHouse();
    static Engine::GameObject* BuildCamera();
    static Engine::GameObject* BuildControllers(Engine::GameObject* house);
    static Engine::GameObject* BuildBootstrap();
};

}  // namespace Brisko::Content
