#pragma once
// The game's two scenes, built from code and data: the boot scene (one object with GameCore) and the main
// scene (every registered part: the world, the canvas, ...; then the bootstrap object).

#include "core/GlobalConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class Scene;
}  // namespace Engine

namespace Brisko::Content {

using MainScenePart = std::function<void(Engine::Scene&)>;

// Registers the boot scene (index 0) and the main scene (index 1). Without a configuration the shipped one is
// loaded from data/config when the boot scene is built.
void RegisterGameScenes(Engine::Runtime& runtime,
                        std::shared_ptr<const Game::Logic::Core::GlobalConfig> config = nullptr);

void BuildBootScene(Engine::Scene& scene, std::shared_ptr<const Game::Logic::Core::GlobalConfig> config);
// The parts in registration order, then the bootstrap object with GameSceneContext.
void BuildMainScene(Engine::Scene& scene);
void BuildMainSceneContext(Engine::Scene& scene);

// Parts of the main scene, built after the bootstrap object (per runtime). RegisterGameScenes adds the
// game's own parts; tests and tools may add more.
void AddMainScenePart(std::string name, MainScenePart builder);
std::vector<std::string> MainScenePartNames();

}  // namespace Brisko::Content
