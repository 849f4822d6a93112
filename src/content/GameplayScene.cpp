/*
 * Builds the house world from a layout: the house with its anchors, walls and triggers, then the
 * camera rig, the directional light, the lamp's light and one object that carries the controllers.
 * The steps are tied together by object names: BuildHouse creates the transforms that the later
 * steps look up with Find. So the house has to come first, the camera and the lamp take its
 * HouseRoot, and the controllers take both the house and the rig. A name changed where an object
 * is created must also change in its lookups, and in the layout data where it serves as a key or a
 * parent.
 */
#include "content/GameplayScene.h"

#include "content/GameplayPrefabs.h"
#include "content/LampLight.h"
#include "content/LookBuilder.h"
#include "content/RoomView.h"
#include "core/LevelPivots.h"
#include "economy/CreaturesManager.h"
#include "economy/DroneSpawner.h"
#include "economy/LevelProgressController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/Physics.h"
#include "engine/world/PhysicsRaycaster.h"
#include "touch/GameTouchSpace.h"
#include "touch/PlayerCameraController.h"
#include "touch/VFXController.h"
#include "ui/BonusViewSpawner.h"

namespace Brisko::Content {

namespace {

using namespace Brisko::Game::Logic;

// Every anchor the house carries, in build order (the keys of WorldConfig::anchors).
constexpr const char* AnchorNames[] = {"Rooms",        "Workplaces",    "Beds",       "Lamps",
                                       "Shelfs",       "Posters",       "Characters", "Pets",
                                       "EffectsPivot", "TapCoinsPivot", "AudioSource"};

// Position and angles are local, so their effect depends on the parent: children of HouseRoot keep
// to the room's axes, while children of the house holder turn with it.
Engine::Transform* Child(Engine::Transform* parent, const char* name, const WorldPlacement& placement = {}) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(placement.position);
    object->GetTransform()->SetLocalEulerAngles(placement.rotation);
    return object->GetTransform();
}

// A look of exactly one primitive, which is why BuildShell can take primitives[0] of the result.
// Shape and rotation are not set here and keep the defaults of LookPrimitive.
Look Box(Engine::Vector3 size, Engine::Vector3 offset, Engine::Color color) {
    Look look;
    LookPrimitive p;
    p.size = size;
    p.offset = offset;
    p.color = color;
    look.primitives.push_back(p);
    return look;
}

// A bare floor and the two back walls, for houses shown without room furnishings.
void BuildShell(const WorldConfig& world, Engine::Transform* root) {
    // The floor's top face lies at height 0: with a thickness of 0.2 its centre is at -0.1 and it
    // spans -0.2 to 0.
    const Engine::Vector3 s = world.roomSize;
    const float t = world.wallThickness;
    LookBuildOptions options;
    // The shell is only for show. BuildHouse makes the wall colliders and the floor trigger
    // itself, whether or not the shell is built.
    options.collider = LookCollider::None;
    Look shell =
        Box({s.x, world.floorThickness, s.z}, {0, -world.floorThickness / 2, 0}, world.shellFloorColor);
    // The walls at -z and -x stand on the floor, centred on the room's edge, so half their
    // thickness reaches outside. The +z and +x sides stay open.
    shell.primitives.push_back(
        Box({s.x, s.y, t}, {0, s.y / 2, -s.z / 2}, world.shellWallColor).primitives[0]);
    shell.primitives.push_back(
        Box({t, s.y, s.z}, {-s.x / 2, s.y / 2, 0}, world.shellWallColor).primitives[0]);
    options.name = "Shell";
    BuildLook(shell, root, options);
}

}  // namespace

// Returns the holder, not the root; callers look up HouseRoot beneath it.
Engine::GameObject* GameplayScene::BuildHouse(const WorldConfig& world) {
    // The house: a holder the camera tilts and turns, and the root that carries everything in the room. The
    // root undoes the holder's turn, so the room's walls stay on the world's axes.
    Engine::GameObject* house = Engine::GameObject::Create("House");
    house->GetTransform()->SetLocalEulerAngles(world.houseHolderRotation);
    Engine::Transform* root = Child(house->GetTransform(), "HouseRoot");
    // With a holder at (0, 45, 0) the root gets (0, -45, 0), and the two turns cancel for
    // everything below the root.
    root->SetLocalEulerAngles(world.houseHolderRotation * -1.0f);
    for (const char* name : AnchorNames) {
        // An anchor without an entry in the layout is still created, with the default placement,
        // because BuildControllers looks these objects up by name.
        auto it = world.anchors.find(name);
        Child(root, name, it != world.anchors.end() ? it->second : WorldPlacement{});
    }
    if (world.showShell) {
        BuildShell(world, root);
    }

    // The walls the camera looks through (colliders only, on a layer of their own that taps do not hit),
    // the room's reference points half-way up, and the compass that turns with the house.
    const Engine::Vector3 s = world.roomSize;
    const float t = world.wallThickness;
    const float inset = world.sidePointInset;
    // A wall and its reference point share one centre, so both stay on the same side of the room.
    struct Side {
        const char* wall;
        const char* point;
        Engine::Vector3 centre;
        Engine::Vector3 size;
    };
    // North is -z, south +z, east +x and west -x, the same axes GameplayVisuals::WallParts uses.
    // In a 6 by 3 by 6 room with walls 0.2 thick, the north wall is centred at (0, 1.5, -3) and
    // measures 6 by 3 by 0.2.
    const Side sides[] = {
        {"NorthWall", "NorthPoint", {0, s.y / 2, -s.z / 2}, {s.x, s.y, t}},
        {"SouthWall", "SouthPoint", {0, s.y / 2, s.z / 2}, {s.x, s.y, t}},
        {"EastWall", "EastPoint", {s.x / 2, s.y / 2, 0}, {t, s.y, s.z}},
        {"WestWall", "WestPoint", {-s.x / 2, s.y / 2, 0}, {t, s.y, s.z}},
    };
    for (const Side& side : sides) {
        Engine::GameObject* wall = Engine::GameObject::Create(side.wall, root);
        wall->SetLayer(GameplayScene::WallLayer);
        wall->GetTransform()->SetLocalPosition(side.centre);
        wall->AddComponent<Engine::BoxCollider>(Engine::Vector3{}, side.size);
        // The inset scales the distance from the middle of the room: for a wall at x = 3, an inset
        // of 0.5 puts the point at x = 1.5. The height is not scaled.
        Child(root, side.point, {{side.centre.x * inset, s.y / 2, side.centre.z * inset}, {}});
    }
    Child(root, "FocusPoint", {world.focusPoint, {}});
    // The parent is the holder on purpose: below the root, the counter-turn would cancel the
    // holder's angles.
    Child(house->GetTransform(), "Compass");

    // Packages open when they reach the floor: a thin trigger over the whole floor, out of the way of taps.
    Engine::GameObject* floor = Engine::GameObject::Create("LootFloor", root);
    floor->SetLayer(Engine::Layers::IgnoreRaycast);
    // Half its height above 0, so the trigger begins at the floor's surface and does not sink into
    // it.
    floor->GetTransform()->SetLocalPosition({0, world.floorTriggerHeight / 2, 0});
    // The trigger reaches one unit past the room on each side (a 6 by 6 room gets 8 by 8), so a
    // package that lands at the very edge still meets it.
    floor->AddComponent<Engine::BoxCollider>(
        Engine::Vector3{},
        Engine::Vector3{world.roomSize.x + 2, world.floorTriggerHeight, world.roomSize.z + 2}, true);

    // Decor comes last, because its parent may be one of the objects created above. "House" and
    // "HouseRoot" are matched by name first; another name is searched for below the root.
    for (const WorldDecor& decor : world.decor) {
        Engine::Transform* parent = decor.parent == "House"       ? house->GetTransform()
                                    : decor.parent == "HouseRoot" ? root
                                                                  : root->Find(decor.parent);
        // A wrong parent name costs only this piece: it is logged and the rest of the decor is
        // still built.
        if (parent == nullptr) {
            Engine::Log::ErrorFormat("{0}: decor \"{1}\": no object \"{2}\" in the house", WorldConfig::File,
                                     decor.name, decor.parent);
            continue;
        }
        LookBuildOptions options;
        options.name = decor.name;
        options.collider = LookCollider::None;
        Engine::GameObject* built = BuildLook(decor.look, parent, options);
        // The placement is relative to the chosen parent, so a piece under "House" also takes on
        // the holder's turn.
        built->GetTransform()->SetLocalPosition(decor.placement.position);
        built->GetTransform()->SetLocalEulerAngles(decor.placement.rotation);
    }
    return house;
}

Engine::GameObject* GameplayScene::BuildCamera(const WorldConfig& world, Engine::Transform* roomRoot) {
    // The rig's root looks at the focus point; the camera sits on its axis at the zoom distance.
    Engine::GameObject* rig = Engine::GameObject::Create("CameraRoot");
    // The position must be set before LookAt, which works out the turn from where the rig stands.
    // After that the camera needs only an offset along the rig's z axis, and changing it keeps the
    // focus point on the line of sight.
    rig->GetTransform()->SetPosition(world.cameraRootPosition);
    rig->GetTransform()->LookAt(world.focusPoint);
    Engine::GameObject* camera = Engine::GameObject::Create("Main Camera", rig->GetTransform());
    camera->GetTransform()->SetLocalPosition({0, 0, world.cameraZoom});
    auto* cam = camera->AddComponent<Engine::Camera>();
    cam->SetFieldOfView(world.fieldOfView);
    cam->SetClipPlanes(world.nearClip, world.farClip);
    cam->SetBackgroundColor(world.background);
    cam->SetIsMainCamera(true);
    // The room fitted between the interface's bars, under the dusk sky; the room's box takes in its walls and
    // floor.
    RoomViewSettings view = world.view;
    const Engine::Vector3 half = world.roomSize * 0.5f;
    const float t = world.wallThickness;
    // The walls are centred on the room's edge, so they end half a thickness outside it, and the
    // box goes out a full thickness. With a width of 6 and walls of 0.2, the wall ends at x = -3.1
    // and the box at -3.2.
    view.roomMin = {-half.x - t, -world.floorThickness, -half.z - t};
    view.roomMax = {half.x + t, world.roomSize.y, half.z + t};
    // Without a root there is no room to frame, and the camera keeps the plain zoom distance and
    // background set above.
    if (roomRoot != nullptr) {
        camera->AddComponent<RoomView>(view, roomRoot);
    }
    // Taps go through the walls to the drones beyond them.
    camera->AddComponent<Engine::PhysicsRaycaster>()->SetEventMask(Engine::Physics::DefaultRaycastLayers &
                                                                   ~(1 << WallLayer));
    // The caller gets the rig; BuildControllers finds the camera below it under the name "Main
    // Camera".
    return rig;
}

Engine::GameObject* GameplayScene::BuildLight(const WorldConfig& world) {
    Engine::GameObject* object = Engine::GameObject::Create("Directional Light");
    object->GetTransform()->SetLocalEulerAngles(world.lightRotation);
    auto* light = object->AddComponent<Engine::Light>();
    light->SetColor(world.lightColor);
    light->SetIntensity(world.lightIntensity);
    // The ambient colour is set through this light, so a world composed without it does not get
    // the layout's ambient either.
    light->SetAmbient(world.ambient);
    return object;
}

Engine::GameObject* GameplayScene::BuildLampLight(const WorldConfig& world, Engine::Transform* houseRoot) {
    const WorldLampLight& lamp = world.lampLight;
    Engine::Transform* anchor = houseRoot != nullptr ? houseRoot->Find(lamp.anchor) : nullptr;
    // A range of 0 or less switches the lamp off without a message. With a positive range, a
    // missing anchor is logged as an error, and a null root counts as a missing anchor.
    if (lamp.range <= 0 || anchor == nullptr) {
        if (lamp.range > 0) {
            Engine::Log::ErrorFormat(
                "{0}: lampLight: no anchor \"{1}\" in the house; the lamp gives no light", WorldConfig::File,
                lamp.anchor);
        }
        return nullptr;
    }
    Engine::GameObject* object = Engine::GameObject::Create("Lamp Light", houseRoot);
    // The light hangs from the root beside the anchor, so the anchor's local position can be used
    // unchanged. The offset runs along the root's axes; a turn of the anchor does not affect it.
    object->GetTransform()->SetLocalPosition(anchor->LocalPosition() + lamp.offset);
    auto* light = object->AddComponent<Engine::Light>();
    light->SetType(Engine::LightType::Point);
    light->SetColor(lamp.color);
    light->SetIntensity(lamp.intensity);
    light->SetRange(lamp.range);
    object->AddComponent<LampLight>(anchor);
    return object;
}

// The house must carry the names BuildHouse gives its objects: HouseRoot is used without a check,
// and with a camera rig so are the four walls.
Engine::GameObject* GameplayScene::BuildControllers(Engine::GameObject* house, const GlobalConfig& config,
                                                    Engine::GameObject* cameraRig) {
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
    // The camera's controller turns the house; a world built without a camera has none.
    if (Engine::Transform* rig = cameraRig != nullptr ? cameraRig->GetTransform() : nullptr) {
        auto* camera = logic->AddComponent<Camera::PlayerCameraController>(config.CameraModuleConfig());
        Camera::PlayerCameraController::SceneReferences refs;
        refs.mainCamera = rig->Find("Main Camera");
        refs.mainCameraRoot = rig;
        refs.compasRoot = house->GetTransform()->Find("Compass");
        refs.focusPoint = root->Find("FocusPoint");
        refs.northPoint = root->Find("NorthPoint");
        refs.southPoint = root->Find("SouthPoint");
        refs.eastPoint = root->Find("EastPoint");
        refs.westPoint = root->Find("WestPoint");
        refs.northWall = root->Find("NorthWall")->GetGameObject();
        refs.southWall = root->Find("SouthWall")->GetGameObject();
        refs.eastWall = root->Find("EastWall")->GetGameObject();
        refs.westWall = root->Find("WestWall")->GetGameObject();
        camera->SetReferences(refs);
        // The mask has one bit per layer: layer 8 gives 1 << 8 = 256. BuildCamera takes the same
        // bit out of the tap ray, so both must keep using WallLayer.
        camera->SetWallMask(1 << WallLayer);
    }
    logic->AddComponent<Levels::LevelProgressController>(config.LevelsOrderConfig());
    // The Characters and Pets anchors go straight to this manager and are not part of the
    // LevelPivots anchors above.
    logic->AddComponent<Creatures::CreaturesManager>(config.CreaturesConfig())
        ->SetParents(root->Find("Characters"), root->Find("Pets"));
    logic->AddComponent<DropLoot::DroneSpawner>(config.DropLootConfig().DroneSettings().DronePrefab());
    // Both effects are handed over by name, so GameplayPrefabs::Register has to run before one of
    // them is spawned.
    logic->AddComponent<TapVisualization::VFXController>(Engine::Prefab{GameplayPrefabs::DroppedCoinsPrefab},
                                                         Engine::Prefab{GameplayPrefabs::TapCoinsPrefab});
    logic->AddComponent<UI::Bonuses::BonusViewSpawner>(config.BonusesViewSettings());
    return logic;
}

// Does not register the prefabs; a caller that starts from this overload has to see to that
// itself.
void GameplayScene::Build(const WorldConfig& world, const GlobalConfig& config) {
    Engine::GameObject* house = BuildHouse(world);
    Engine::GameObject* camera = BuildCamera(world, house->GetTransform()->Find("HouseRoot"));
    BuildLight(world);
    BuildLampLight(world, house->GetTransform()->Find("HouseRoot"));
    BuildControllers(house, config, camera);
}

// The scene argument is not used: the objects are created without naming a scene.
void GameplayScene::Build(Engine::Scene& /*scene*/, const GlobalConfig& config) {
    // The templates follow the configuration of this run, so a changed look shows on the next load.
    GameplayPrefabs::Register(config);
    Build(WorldConfig::Load(), config);
}

}  // namespace Brisko::Content
