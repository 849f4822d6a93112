#include "content/GameplayPrefabs.h"

#include "content/GameplayVisuals.h"
#include "content/Look.h"
#include "economy/CreatureController.h"
#include "economy/DroneController.h"
#include "economy/LevelItem.h"
#include "economy/Package.h"
#include "economy/PlayerCharacterController.h"
#include "economy/Propeller.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/world/Animator.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Rigidbody.h"

#include <memory>

namespace Brisko::Content {

namespace {

using namespace Brisko::Game::Logic;

constexpr const char* VisualName = "Look";

// The character's three moods, each a bool the controller sets: asleep (slow breathing), typing (a bob)
// and typing fast (a quick bob with a lean).
std::shared_ptr<const Engine::AnimatorController> CharacterController() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->name = "Character";
        for (std::string_view name : {Creatures::PlayerCharacterController::GoToSleepTrigger,
                                      Creatures::PlayerCharacterController::TypingTrigger,
                                      Creatures::PlayerCharacterController::FastTypingTrigger}) {
            c->parameters.push_back({std::string(name), Engine::AnimatorParameterType::Bool});
        }
        auto clip = [](const char* name, Engine::AnimatedProperty property, float amplitude, float frequency) {
            auto a = std::make_shared<Engine::AnimationClip>();
            a->name = name;
            Engine::AnimationChannel channel;
            channel.path = VisualName;
            channel.property = property;
            channel.amplitude = amplitude;
            channel.frequency = frequency;
            a->channels.push_back(channel);
            return a;
        };
        c->states.push_back({"Sleep", clip("Sleep", Engine::AnimatedProperty::ScaleY, 0.03f, 0.3f)});
        c->states.push_back({"Typing", clip("Typing", Engine::AnimatedProperty::PositionY, 0.02f, 3.0f)});
        c->states.push_back({"FastTyping", clip("FastTyping", Engine::AnimatedProperty::PositionY, 0.04f, 7.0f)});
        c->defaultState = "Sleep";
        for (const char* state : {"Sleep", "Typing", "FastTyping"}) {
            Engine::AnimatorTransition t;
            t.to = state;
            t.conditions.push_back({state, Engine::AnimatorConditionMode::If});
            c->transitions.push_back(t);
        }
        return c;
    }();
    return controller;
}

// The drone hovers; the "Release" trigger tilts it as it lets go of the package.
std::shared_ptr<const Engine::AnimatorController> DroneAnimatorController() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->name = "Drone";
        c->parameters.push_back({DropLoot::DroneController::ReleaseTrigger, Engine::AnimatorParameterType::Trigger});
        auto hover = std::make_shared<Engine::AnimationClip>();
        hover->name = "Hover";
        Engine::AnimationChannel bob;
        bob.path = VisualName;
        bob.property = Engine::AnimatedProperty::PositionY;
        bob.amplitude = 0.05f;
        bob.frequency = 1.5f;
        hover->channels.push_back(bob);
        auto release = std::make_shared<Engine::AnimationClip>();
        release->name = "Release";
        release->loop = false;
        Engine::AnimationChannel tilt;
        tilt.path = VisualName;
        tilt.property = Engine::AnimatedProperty::RotationX;
        tilt.keys = {{0, 0}, {0.25f, -20}, {0.6f, -12}};
        release->channels.push_back(tilt);
        c->states.push_back({"Hover", hover});
        c->states.push_back({"Release", release});
        c->defaultState = "Hover";
        Engine::AnimatorTransition t;
        t.to = "Release";
        t.conditions.push_back({DropLoot::DroneController::ReleaseTrigger, Engine::AnimatorConditionMode::If});
        c->transitions.push_back(t);
        return c;
    }();
    return controller;
}

void RegisterLevelItem(const Levels::LevelItemData& data) {
    const std::string prefab = data.Prefab().name;
    const bool isRoom = data.Type() == Levels::LevelItemType::Room;
    Engine::Prefabs::Register(prefab, [prefab, isRoom](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        const Look* look = LookLibrary::Find(prefab);
        Engine::GameObject* visual = GameplayVisuals::Build(look, VisualName, object->GetTransform());
        auto* item = object->AddComponent<Levels::LevelItem>();
        item->SetRoot(visual);
        if (isRoom && look != nullptr) {
            GameplayVisuals::Sides sides =
                GameplayVisuals::WallParts(*look, visual, GameplayPrefabs::RoomHalfExtent);
            item->SetSideObjects(sides.north, sides.south, sides.east, sides.west);
        }
        return object;
    });
}

template <class TController>
void RegisterCreature(const Creatures::Creature& creature, bool animated) {
    const std::string prefab = creature.Prefab().name;
    Engine::Prefabs::Register(prefab, [prefab, animated](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        GameplayVisuals::Build(LookLibrary::Find(prefab), VisualName, object->GetTransform());
        if (animated) {
            object->AddComponent<Engine::Animator>(CharacterController());
        }
        object->AddComponent<TController>();
        return object;
    });
}

void RegisterDrone(const DropLoot::DroneSettings& settings) {
    const std::string prefab = settings.DronePrefab().name;
    Engine::Prefabs::Register(prefab, [prefab](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        GameplayVisuals::Build(LookLibrary::Find(prefab), VisualName, object->GetTransform());
        const float s = GameplayPrefabs::DroneColliderSize;
        object->AddComponent<Engine::BoxCollider>(Engine::Vector3{}, Engine::Vector3{s, 0.5f, s});
        object->AddComponent<Engine::Animator>(DroneAnimatorController());
        auto* drone = object->AddComponent<DropLoot::DroneController>();

        // The package hangs below the body; its own body is kinematic until it is released.
        Engine::GameObject* packageObject = Engine::GameObject::Create("Package", object->GetTransform());
        packageObject->GetTransform()->SetLocalPosition({0, -0.3f, 0});
        GameplayVisuals::Build(LookLibrary::Find("Package"), VisualName, packageObject->GetTransform());
        packageObject->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        packageObject->AddComponent<Engine::BoxCollider>(Engine::Vector3{}, Engine::Vector3{0.35f, 0.3f, 0.35f});
        auto* package = packageObject->AddComponent<DropLoot::Package>();
        package->SetDrone(drone);
        drone->SetPackage(package);

        // One rotor above each motor.
        const Look* propellerLook = LookLibrary::Find("Propeller");
        int index = 0;
        for (float x : {-0.35f, 0.35f}) {
            for (float z : {-0.35f, 0.35f}) {
                Engine::GameObject* rotor =
                    Engine::GameObject::Create("Propeller" + std::to_string(index++), object->GetTransform());
                rotor->GetTransform()->SetLocalPosition({x, 0.21f, z});
                GameplayVisuals::Build(propellerLook, VisualName, rotor->GetTransform());
                rotor->AddComponent<DropLoot::Propeller>()->SetDroneController(drone);
            }
        }
        return object;
    });
}

}  // namespace

void GameplayPrefabs::Register(const Core::GlobalConfig& config) {
    for (const Levels::LevelConfig& level : config.LevelsOrderConfig().Levels()) {
        for (const Levels::LevelItemData& item : level.itemsList) {
            if (item.Prefab().IsSet()) {
                RegisterLevelItem(item);
            }
        }
    }
    for (const Creatures::CharacterCreature& character : config.CreaturesConfig().Characters()) {
        if (character.Prefab().IsSet()) {
            RegisterCreature<Creatures::PlayerCharacterController>(character, true);
        }
    }
    for (const Creatures::PetCreature& pet : config.CreaturesConfig().Pets()) {
        if (pet.Prefab().IsSet()) {
            RegisterCreature<Creatures::CreatureController>(pet, false);
        }
    }
    const DropLoot::DroneSettings& drone = config.DropLootConfig().DroneSettings();
    if (drone.DronePrefab().IsSet()) {
        RegisterDrone(drone);
    }
}

}  // namespace Brisko::Content
