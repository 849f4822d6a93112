#include "content/GameScenes.h"

#include "content/CanvasBuilder.h"
#include "content/ConfigReader.h"
#include "content/GameScreenBuilder.h"
#include "content/GameplayScene.h"
#include "content/GoalsPopupBuilder.h"
#include "content/InfoPopupsBuilder.h"
#include "content/LoginPrefab.h"
#include "content/ProgressPopupsBuilder.h"
#include "content/ProgressTransferPopupBuilder.h"
#include "content/SettingsPopupBuilder.h"
#include "content/ShopPopupsBuilder.h"
#include "core/GameCore.h"
#include "core/GameSceneContext.h"
#include "core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <utility>

namespace Brisko::Content {

namespace {

struct NamedPart {
    std::string name;
    MainScenePart builder;
};

struct MainSceneParts {
    std::vector<NamedPart> parts;
    bool defaultsAdded = false;
};

MainSceneParts& Parts() {
    return Engine::RuntimeLocal<MainSceneParts>();
}

// The game's own main-scene parts, in build order. Each subsystem's builder joins here as it arrives:
//   "World"   the house, its anchors, furnishings, creatures, drones, camera and light
//   "Canvas"  the UI canvas with its screens and popups
void AddDefaultParts() {
    MainSceneParts& parts = Parts();
    if (parts.defaultsAdded) {
        return;
    }
    parts.defaultsAdded = true;
    AddMainScenePart("World", [](Engine::Scene& scene, const GlobalConfig& config) {
        GameplayScene::Build(scene, config);
    });
    // The UI canvas with its screens and popups (later screens join it as canvas parts).
    AddMainScenePart("Canvas",
                     [](Engine::Scene& scene, const GlobalConfig&) { CanvasBuilder::Build(scene); });
}

}  // namespace

void AddMainScenePart(std::string name, MainScenePart builder) {
    Parts().parts.push_back({std::move(name), std::move(builder)});
}

std::vector<std::string> MainScenePartNames() {
    std::vector<std::string> names;
    for (const auto& part : Parts().parts) {
        names.push_back(part.name);
    }
    return names;
}

void BuildBootScene(Engine::Scene& scene, std::shared_ptr<const GlobalConfig> config) {
    Engine::GameObject* core = Engine::GameObject::CreateInScene("GameCore", scene);
    core->AddComponent<Game::Logic::Core::GameCore>(std::move(config));
}

void BuildMainSceneContext(Engine::Scene& scene, std::shared_ptr<const GlobalConfig> config) {
    Engine::GameObject* context = Engine::GameObject::CreateInScene("GameSceneContext", scene);
    context->AddComponent<Game::Logic::Core::GameSceneContext>(std::move(config));
}

void BuildMainScene(Engine::Scene& scene, std::shared_ptr<const GlobalConfig> config) {
    // Copied: a part may register further parts for later loads without disturbing this build.
    const std::vector<NamedPart> parts = Parts().parts;
    for (const NamedPart& part : parts) {
        if (part.builder) {
            part.builder(scene, *config);
        }
    }
    // Last, so its Start (which initialises the controllers) runs after every other object has started:
    // the creatures exist before a saved pet boost asks for them, the spawner has its drone template.
    BuildMainSceneContext(scene, std::move(config));
}

void RegisterGameScenes(Engine::Runtime& runtime, std::shared_ptr<const GlobalConfig> config) {
    AddDefaultParts();
    LoginPrefab::Register();
    GameScreenBuilder::Register();
    ProgressPopupsBuilder::Register();
    InfoPopupsBuilder::Register();
    SettingsPopupBuilder::Register();
    GoalsPopupBuilder::Register();
    ProgressTransferPopupBuilder::Register();
    ShopPopupsBuilder::Register();
    // One configuration for the run, shared by both scenes.
    auto runConfig = std::make_shared<std::shared_ptr<const GlobalConfig>>(std::move(config));
    auto load = [runConfig] {
        if (!*runConfig) {
            *runConfig = ConfigReader::LoadGameConfig();
        }
        return *runConfig;
    };
    runtime.Scenes().RegisterScene(static_cast<int>(Game::Logic::Core::Scene::Boot), "Boot",
                                   [load](Engine::Scene& scene) { BuildBootScene(scene, load()); });
    runtime.Scenes().RegisterScene(static_cast<int>(Game::Logic::Core::Scene::Main), "Main",
                                   [load](Engine::Scene& scene) { BuildMainScene(scene, load()); });
}

}  // namespace Brisko::Content
