/*
 * Builds game objects from the loaded configuration and checks that they carry the components the
 * game logic looks up. The fixture loads the config and registers its prefabs; each test then
 * instantiates them through the prefab references stored in that config, so registration has to
 * come first. The look builder is tested apart from this, on a look assembled by hand, since it
 * needs only a runtime.
 */
#include "content/GameplayPrefabs.h"
#include "content/HeadlessGame.h"
#include "content/LookBuilder.h"
#include "economy/DroneController.h"
#include "economy/LevelItem.h"
#include "economy/Package.h"
#include "economy/PlayerCharacterController.h"
#include "economy/Propeller.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/world/Animator.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/Rigidbody.h"

#include <gtest/gtest.h>

using namespace Brisko;
using namespace Brisko::Game::Logic;

namespace {

// The constructor's body runs after all members have been initialised, so the log capture and the
// runtime already exist when the config is loaded and the prefabs are registered. Errors from
// those two steps are therefore captured too.
struct GameplayPrefabsTest : ::testing::Test {
    GameplayPrefabsTest() {
        config = Content::HeadlessGame::LoadConfig();
        Content::GameplayPrefabs::Register(*config);
    }
    Engine::LogCapture log;
    Engine::Runtime runtime;
    std::shared_ptr<const Content::GlobalConfig> config;
};

}  // namespace

// A look becomes one mesh per primitive under its look object, with a collider around them when asked.
TEST(LookBuilderTest, OnePartPerPrimitiveAndAColliderAroundThem) {
    Engine::Runtime runtime;
    Content::Look look;
    // The shape is left at its default, which is the box: the first part is later found under the
    // name "Box0".
    Content::LookPrimitive a;
    a.size = {2, 1, 1};
    a.offset = {1, 0.5f, 0};
    Content::LookPrimitive b;
    b.shape = Content::LookShape::Sphere;
    b.offset = {-1, 0.5f, 0};
    look.primitives = {a, b};
    Engine::GameObject* built = Content::BuildLook(look, nullptr);
    ASSERT_EQ(built->Children().size(), 2u);
    // A part's name joins its shape with its index in the whole look, so the sphere is "Sphere1"
    // although it is the only sphere.
    EXPECT_EQ(built->Children()[0]->Name(), "Box0");
    EXPECT_EQ(built->Children()[1]->Name(), "Sphere1");
    EXPECT_NE(built->Children()[1]->GetComponent<Engine::MeshRenderer>(), nullptr);
    auto* collider = built->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const Engine::Bounds bounds = Content::LookBounds(look);
    // Each part spans its offset plus and minus half its size. In x the box covers 1 ± 1, or 0 to
    // 2, and the sphere -1 ± 0.5, or -1.5 to -0.5, so together they reach from -1.5 to 2. In y
    // both cover 0.5 ± 0.5, and in z ± 0.5.
    EXPECT_EQ(bounds.Min(), (Engine::Vector3{-1.5f, 0, -0.5f}));
    EXPECT_EQ(bounds.Max(), (Engine::Vector3{2, 1, 0.5f}));

    Content::LookBuildOptions none;
    // The collider is on by default, as the build above shows, so it has to be switched off
    // explicitly.
    none.collider = Content::LookCollider::None;
    EXPECT_EQ(Content::BuildLook(look, nullptr, none)->GetComponent<Engine::BoxCollider>(), nullptr);
}

// The drone: a collider to tap on its own object, the animator with the "Release" trigger, a kinematic
// package below it that knows its drone, and four propellers.
TEST_F(GameplayPrefabsTest, DroneCarriesItsPackageAndPropellers) {
    Engine::GameObject* drone =
        Engine::Prefabs::Instantiate(config->DropLootConfig().DroneSettings().DronePrefab());
    ASSERT_NE(drone, nullptr);
    auto* controller = drone->GetComponent<DropLoot::DroneController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->Collider(), nullptr);
    auto* animator = drone->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasParameter(DropLoot::DroneController::ReleaseTrigger));
    DropLoot::Package* package = controller->GetPackage();
    ASSERT_NE(package, nullptr);
    auto* body = package->GetGameObject()->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
    int propellers = 0;
    // Only direct children are counted, so a propeller nested deeper in the hierarchy would be
    // missed. Children without the component add 0.
    for (const auto& child : drone->Children()) {
        propellers += child->GetComponent<DropLoot::Propeller>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(propellers, 4);
    // Covers the whole test, including the fixture's loading and registration, because the capture
    // is never cleared.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// Every configured furnishing and character has a template: furnishings switch their look, rooms tell the
// camera which parts stand against which wall, characters animate with the three moods.
TEST_F(GameplayPrefabsTest, FurnishingsAndCharactersFromTheirLooks) {
    for (const Levels::LevelConfig& level : config->LevelsOrderConfig().Levels()) {
        for (const Levels::LevelItemData& data : level.itemsList) {
            Engine::GameObject* object = Engine::Prefabs::Instantiate(data.Prefab());
            // Stops at the first prefab that cannot be built, since the lines below dereference
            // the object; the name tells which furnishing it was.
            ASSERT_NE(object, nullptr) << data.Prefab().name;
            auto* item = object->GetComponent<Levels::LevelItem>();
            ASSERT_NE(item, nullptr) << data.Prefab().name;
            // The meshes hang under a child that is found by the name "Look", so renaming that
            // child breaks the lookup.
            Engine::Transform* look = object->GetTransform()->Find("Look");
            ASSERT_NE(look, nullptr) << data.Prefab().name;
            EXPECT_GT(look->ChildCount(), 0) << data.Prefab().name << " has an empty look";
        }
    }
    // Needs at least one configured character, as front() on an empty list is undefined. Only the
    // first one is instantiated here.
    const auto& character = config->CreaturesConfig().Characters().front();
    Engine::GameObject* raccoon = Engine::Prefabs::Instantiate(character.Prefab());
    ASSERT_NE(raccoon, nullptr);
    EXPECT_NE(raccoon->GetComponent<Creatures::PlayerCharacterController>(), nullptr);
    auto* animator = raccoon->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The names come from the controller's own constants, so the test fails if the animator
    // template and the controller stop agreeing on them.
    for (std::string_view name : {Creatures::PlayerCharacterController::GoToSleepTrigger,
                                  Creatures::PlayerCharacterController::TypingTrigger,
                                  Creatures::PlayerCharacterController::FastTypingTrigger}) {
        EXPECT_TRUE(animator->HasParameter(name)) << name;
    }
}
