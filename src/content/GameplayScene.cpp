#include "content/GameplayScene.h"

#include "core/GameSceneContext.h"
#include "economy/CreaturesManager.h"
#include "economy/DroneSpawner.h"
#include "economy/LevelPivots.h"
#include "economy/LevelProgressController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/PhysicsRaycaster.h"
#include "touch/GameTouchSpace.h"

namespace Brisko::Content {

namespace {

using namespace Brisko::Game::Logic;

Engine::Transform* Child(Engine::Transform* parent, const char* name, Engine::Vector3 position = {}) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(position);
    return object->GetTransform();
}

}  // namespace

Engine::GameObject* GameplayScene::BuildHouse() {
    // The house: a holder the camera looks at, and the root that turns with swipes and carries everything in
    // the room. Each kind of furnishing has its spot in the 6 x 6 room (north wall at -z).
    Engine::GameObject* house = Engine::GameObject::Create("House");
    Engine::Transform* root = Child(house->GetTransform(), "HouseRoot");
    Child(root, "Rooms");
    Child(root, "Workplaces", {-1.4f, 0, -2.0f});
    Child(root, "Beds", {1.5f, 0, -1.6f});
    Child(root, "Lamps", {-2.4f, 0, 2.2f});
    Child(root, "Shelfs", {2.55f, 0, 1.2f});
    Child(root, "Posters", {0.4f, 1.8f, -2.85f});
    Child(root, "Characters", {-1.4f, 0, -1.2f});
    Child(root, "Pets", {0.6f, 0, 0.6f});
    Child(root, "EffectsPivot", {0, 1.5f, 0});
    Child(root, "TapCoinsPivot", {0, 2.5f, 0});
    Child(root, "AudioSource");

    // Packages open when they reach the floor: a thin trigger over the whole floor, out of the way of taps.
    Engine::GameObject* floor = Engine::GameObject::Create("LootFloor", root);
    floor->SetLayer(Engine::Layers::IgnoreRaycast);
    floor->GetTransform()->SetLocalPosition({0, 0.05f, 0});
    floor->AddComponent<Engine::BoxCollider>(Engine::Vector3{}, Engine::Vector3{8.0f, 0.1f, 8.0f}, true);
    return house;
}

Engine::GameObject* GameplayScene::BuildCamera() {
    Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
    camera->GetTransform()->SetPosition({0, 7.5f, -11.0f});
    camera->GetTransform()->LookAt({0, 1.2f, 0});
    camera->AddComponent<Engine::Camera>();
    camera->AddComponent<Engine::PhysicsRaycaster>();
    return camera;
}

Engine::GameObject* GameplayScene::BuildControllers(Engine::GameObject* house) {
    Engine::Transform* root = house->GetTransform()->Find("HouseRoot");
    Engine::GameObject* logic = Engine::GameObject::Create("Gameplay");
    auto* pivots = logic->AddComponent<Levels::LevelPivots>();
    Levels::LevelPivots::Anchors anchors;
    anchors.houseHolder = house->GetTransform();
    anchors.houseRoot = root;
    anchors.roomsParent = root->Find("Rooms");
    anchors.workplacesParent = root->Find("Workplaces");
    anchors.bedsParent = root->Find("Beds");
    anchors.lampsParent = root->Find("Lamps");
    anchors.shelfsParent = root->Find("Shelfs");
    anchors.postersParent = root->Find("Posters");
    anchors.effectsPivot = root->Find("EffectsPivot");
    anchors.tapCoinsPivot = root->Find("TapCoinsPivot");
    anchors.audioSourcePivot = root->Find("AudioSource");
    pivots->SetAnchors(anchors);

    logic->AddComponent<Touch::GameTouchSpace>();
    logic->AddComponent<Levels::LevelProgressController>();
    logic->AddComponent<Creatures::CreaturesManager>()->SetParents(root->Find("Characters"), root->Find("Pets"));
    logic->AddComponent<DropLoot::DroneSpawner>();
    return logic;
}

Engine::GameObject* GameplayScene::BuildBootstrap() {
    Engine::GameObject* bootstrap = Engine::GameObject::Create("GameSceneContext");
    bootstrap->AddComponent<Core::GameSceneContext>();
    return bootstrap;
}

void GameplayScene::Build(Engine::Scene& /*scene*/) {
    Engine::GameObject* house = BuildHouse();
    BuildCamera();
    BuildControllers(house);
    BuildBootstrap();
}

}  // namespace Brisko::Content
