#pragma once
// The game's two scenes, built from code and data: the boot scene (one object with GameCore) and the main
// scene (every registered part: the world, the canvas, ...; then the bootstrap object). This is the
// composition root: it loads the run's configuration and hands it to GameCore and to every main-scene part.

#include "content/GlobalConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class Scene;
}  // namespace Engine

namespace Brisko::Content {

using MainScenePart = std::function<void(Engine::Scene&, const GlobalConfig&)>;

// Registers the boot scene (index 0) and the main scene (index 1), both built on one configuration. Without
// one the shipped configuration is loaded from data/config when the first of them is built.
void RegisterGameScenes(Engine::Runtime& runtime, std::shared_ptr<const GlobalConfig> config = nullptr);

void BuildBootScene(Engine::Scene& scene, std::shared_ptr<const GlobalConfig> config);
// The parts in registration order, then the bootstrap object with GameSceneContext.
void BuildMainScene(Engine::Scene& scene, std::shared_ptr<const GlobalConfig> config);
void BuildMainSceneContext(Engine::Scene& scene, std::shared_ptr<const GlobalConfig> config);

// Parts of the main scene, built after the bootstrap object (per runtime). RegisterGameScenes adds the
// game's own parts; tests and tools may add more.
void AddMainScenePart(std::string name, MainScenePart builder);
std::vector<std::string> MainScenePartNames();

}  // namespace Brisko::Content
