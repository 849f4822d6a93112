/*
 * Registers the templates of the gameplay objects by prefab name. Each registration stores a
 * callback that creates an object under a given parent, adds its look and components, wires them
 * together and returns it. GameplayPrefabs::Register walks the configuration and picks the helper
 * for each kind of object. The callbacks capture copies, so they hold no reference to Register's
 * locals. For items, creatures and the drone the prefab name is also the name of the look, so the
 * two have to match.
 */
#include "content/GameplayPrefabs.h"

#include "content/EffectsConfig.h"
#include "content/Look.h"
#include "content/LookAnimations.h"
#include "content/LookBuilder.h"
#include "content/Theme.h"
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
#include "engine/world/TextMesh.h"
#include "touch/CoinEffects.h"
#include "touch/VFXController.h"
#include "ui/BonusView.h"

#include <memory>

namespace Brisko::Content {

namespace {

using namespace Brisko::Game::Logic;

// The look object under every built template; the animations move it, the item switches it on and off.
constexpr const char* VisualName = "Look";

// A look built without a collider: furnishings and creatures take no clicks (taps anywhere off the UI earn
// coins), and the drone and package carry their own colliders on their own objects.
Engine::GameObject* BuildVisual(std::string_view lookName, Engine::Transform* parent) {
    LookBuildOptions options;
    // The animations are set up with this same name, so the object has to carry it for them to
    // move it.
    options.name = VisualName;
    options.collider = LookCollider::None;
    const Look* look = LookLibrary::Find(lookName);
    // Stands in for a name the library does not know, so the template is still built, only without
    // a shape. Being static, it outlives the call and is shared by all of them.
    static const Look empty;
    return BuildLook(look != nullptr ? *look : empty, parent, options);
}

// The LevelItem sits on the outer object and gets the look below it as its root. Switching the
// look off thus leaves the object with the component on.
void RegisterLevelItem(const Levels::LevelItemData& data) {
    const std::string prefab = data.Prefab().name;
    const bool isRoom = data.Type() == Levels::LevelItemType::Room;
    Engine::Prefabs::Register(prefab, [prefab, isRoom](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        const Look* look = LookLibrary::Find(prefab);
        Engine::GameObject* visual = BuildVisual(prefab, object->GetTransform());
        auto* item = object->AddComponent<Levels::LevelItem>();
        item->SetRoot(visual);
        // Only a room has side objects to hand over. The parts are taken from the look just built,
        // so this has to follow BuildVisual; a room whose look is unknown goes without them.
        if (isRoom && look != nullptr) {
            LookSides sides = LookWallParts(*look, visual, GameplayPrefabs::RoomHalfExtent);
            item->SetSideObjects(sides.north, sides.south, sides.east, sides.west);
        }
        return object;
    });
}

// The controller is built with `args` (copied into the template).
template <class TController, class... Args>
void RegisterCreature(const Creatures::Creature& creature, bool animated, Args... args) {
    const std::string prefab = creature.Prefab().name;
    // The arguments are captured by copy and passed to the controller of each object built.
    // Characters bring their settings; pets bring none, so their controller is made without
    // arguments.
    Engine::Prefabs::Register(prefab, [prefab, animated, args...](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        BuildVisual(prefab, object->GetTransform());
        if (animated) {
            object->AddComponent<Engine::Animator>(LookAnimations::Character(VisualName));
        }
        object->AddComponent<TController>(args...);
        return object;
    });
}

// Builds a small tree: the drone with its look, collider, animator and controller, and under it
// the package and four rotors. The package and rotors have no templates of their own, so they come
// only with a drone.
void RegisterDrone(const DropLoot::DroneSettings& settings) {
    const std::string prefab = settings.DronePrefab().name;
    Engine::Prefabs::Register(prefab, [prefab, settings](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        BuildVisual(prefab, object->GetTransform());
        const float s = GameplayPrefabs::DroneColliderSize;
        object->AddComponent<Engine::BoxCollider>(Engine::Vector3{}, Engine::Vector3{s, 0.5f, s});
        object->AddComponent<Engine::Animator>(LookAnimations::Drone(VisualName));
        auto* drone = object->AddComponent<DropLoot::DroneController>();

        // The package hangs below the body; its own body is kinematic until it is released.
        Engine::GameObject* packageObject = Engine::GameObject::Create("Package", object->GetTransform());
        packageObject->GetTransform()->SetLocalPosition({0, -0.3f, 0});
        // The looks of the package and the rotors have fixed names, unlike the body's, which
        // follows the prefab named in the settings.
        BuildVisual("Package", packageObject->GetTransform());
        packageObject->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        packageObject->AddComponent<Engine::BoxCollider>(Engine::Vector3{},
                                                         Engine::Vector3{0.35f, 0.3f, 0.35f});
        // Drone and package each hold the other, so both components must exist before they are
        // linked. The link is made inside the callback, which pairs each drone with its own
        // package.
        auto* package = packageObject->AddComponent<DropLoot::Package>();
        package->SetDrone(drone);
        drone->SetPackage(package);

        // One rotor above each motor.
        int index = 0;
        // x is the outer loop, so Propeller0 and Propeller1 are at x -0.35 with z -0.35 and 0.35,
        // and Propeller2 and Propeller3 at x 0.35 in the same order.
        for (float x : {-0.35f, 0.35f}) {
            for (float z : {-0.35f, 0.35f}) {
                Engine::GameObject* rotor =
                    Engine::GameObject::Create("Propeller" + std::to_string(index++), object->GetTransform());
                rotor->GetTransform()->SetLocalPosition({x, 0.21f, z});
                BuildVisual("Propeller", rotor->GetTransform());
                // Each rotor gets the drone's controller, so this has to come after the controller
                // is added above.
                rotor->AddComponent<DropLoot::Propeller>(settings)->SetDroneController(drone);
            }
        }
        return object;
    });
}

// A coin effect template: the particle system and its driver on one object, idle until played.
template <class TEffect>
void RegisterCoinEffect(const std::string& prefab, const CoinEffectLook& look, bool looping) {
    Engine::Prefabs::Register(prefab, [prefab, look, looping](Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
        auto* system = object->AddComponent<Engine::ParticleSystem>();
        // Set explicitly so that creating the object does not start the effect; something has to
        // play it.
        system->SetPlayOnAwake(false);
        system->SetLoop(looping);
        system->SetDuration(1);
        // Applied last, so where the look sets one of the values above as well, the look's value
        // holds.
        look.ApplyTo(*system);
        object->AddComponent<TEffect>();
        return object;
    });
}

// A bold 3D text with a dark outline, which keeps it readable over the walls and the furniture.
Engine::TextMesh* OutlinedText(Engine::Transform* parent, const char* name, float y, float size,
                               Engine::Color color, const BonusTextLook& look) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition({0, y, 0});
    auto* text = object->AddComponent<Engine::TextMesh>();
    text->SetCharacterSize(size);
    text->SetColor(color);
    text->SetOutline(look.outline, look.outlineWidth);
    text->SetBold(true);
    return text;
}

// The two views are independent: a prefab reference that is not set gives no name to register
// under, and only that view is left out.
void RegisterBonusViews(const UI::Bonuses::BonusesViewSettings& settings, const BonusTextLook& look) {
    if (settings.TextBonusPrefab().IsSet()) {
        const std::string prefab = settings.TextBonusPrefab().name;
        Engine::Prefabs::Register(prefab, [prefab, look](Engine::Transform* parent) {
            Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
            Engine::TextMesh* title =
                OutlinedText(object->GetTransform(), "Title", 0, look.size, look.color, look);
            object->AddComponent<UI::Bonuses::TextBonusView>()->SetLabels(title);
            return object;
        });
    }
    if (settings.GemsBonusPrefab().IsSet()) {
        const std::string prefab = settings.GemsBonusPrefab().name;
        Engine::Prefabs::Register(prefab, [prefab, look](Engine::Transform* parent) {
            Engine::GameObject* object = Engine::GameObject::Create(prefab, parent);
            // The count stands above the title by 1.2 times the title's size, whatever its own
            // size is: a title size of 0.5 puts it 0.6 up. A much larger gemsSize may need a
            // larger factor.
            Engine::TextMesh* count = OutlinedText(object->GetTransform(), "GemsCount", look.size * 1.2f,
                                                   look.gemsSize, look.gemsColor, look);
            Engine::TextMesh* title =
                OutlinedText(object->GetTransform(), "Title", 0, look.size, look.color, look);
            // The title goes first here although the count is created first; both are TextMesh
            // pointers, so a swap would compile unnoticed.
            object->AddComponent<UI::Bonuses::GemsBonusView>()->SetLabels(title, count);
            return object;
        });
    }
}

}  // namespace

void GameplayPrefabs::Register(const GlobalConfig& config) {
    // The theme is loaded first because the effects are read against its palette.
    const EffectsConfig effects = EffectsConfig::Load(Theme::Load().palette);
    // Tap coins loop, so they go on until stopped, while dropped coins play one run of the
    // duration set in RegisterCoinEffect.
    RegisterCoinEffect<TapVisualization::TapCoinsPS>(TapCoinsPrefab, effects.tapCoins, true);
    RegisterCoinEffect<TapVisualization::DroppedCoinsPS>(DroppedCoinsPrefab, effects.droppedCoins, false);
    RegisterBonusViews(config.BonusesViewSettings(), effects.bonusText);
    // Repeated names are not filtered: a prefab used by two levels is registered twice, each time
    // with the room flag of the item at hand.
    for (const Levels::LevelConfig& level : config.LevelsOrderConfig().Levels()) {
        for (const Levels::LevelItemData& item : level.itemsList) {
            if (item.Prefab().IsSet()) {
                RegisterLevelItem(item);
            }
        }
    }
    for (const Creatures::CharacterCreature& character : config.CreaturesConfig().Characters()) {
        if (character.Prefab().IsSet()) {
            // The settings are passed by value, so the template keeps its own copy instead of a
            // reference into `config`.
            RegisterCreature<Creatures::PlayerCharacterController>(character, true,
                                                                   config.CharacterSettings());
        }
    }
    for (const Creatures::PetCreature& pet : config.CreaturesConfig().Pets()) {
        if (pet.Prefab().IsSet()) {
            // Pets get no Animator and the plain controller, so their look is not moved by the
            // character animation.
            RegisterCreature<Creatures::CreatureController>(pet, false);
        }
    }
    const DropLoot::DroneSettings& drone = config.DropLootConfig().DroneSettings();
    if (drone.DronePrefab().IsSet()) {
        RegisterDrone(drone);
    }
}

}  // namespace Brisko::Content
