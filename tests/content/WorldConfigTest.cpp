/*
 * Checks the world layout from its JSON text to the built scene. The first tests feed short texts
 * to WorldConfig::Apply, which changes a config in place and adds a message for each problem. The
 * later ones load the shipped layout, let GameplayScene build it, step the runtime and then look
 * at the result through LevelPivots, the main camera and the drawn frame. Faults in the shipped
 * file are looked for in the captured log, so capturing starts before the load.
 */
#include "content/GameplayScene.h"
#include "content/WorldConfig.h"
#include "core/LevelPivots.h"
#include "engine/base/Log.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/WorldRenderSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brisko::Content::WorldConfig;

namespace {

// Returns the problems and leaves the values in config, so the caller decides what the text is
// laid over. An empty result means that no fault was reported.
std::vector<std::string> Apply(const std::string& json, WorldConfig& config) {
    std::vector<std::string> problems;
    WorldConfig::Apply(json, "config/world.json", config, problems);
    return problems;
}

// Members given are taken; missing ones keep the defaults.
TEST(WorldConfigTest, MembersOverTheDefaults) {
    WorldConfig c = WorldConfig::Defaults();
    EXPECT_TRUE(Apply(R"({"roomSize": [8, 4, 7], "fieldOfView": 40, "background": "#102030",
        "anchors": {"Beds": {"position": [1, 0, 2], "rotation": [0, 90, 0]}},
        "decor": [{"name": "Plant", "parent": "Lamps", "position": [0, 0, 1],
                   "look": [{"shape": "sphere", "size": [0.3, 0.3, 0.3], "color": "#2E7D32"}]}]})",
                      c)
                    .empty());
    EXPECT_EQ(c.roomSize, (Engine::Vector3{8, 4, 7}));
    EXPECT_EQ(c.fieldOfView, 40);
    EXPECT_EQ(c.background, Engine::Color::FromRGBA8(0x10, 0x20, 0x30));
    // Indexing a map adds a missing entry, so these two lines prove the anchor by its values; the
    // count below can prove presence because it adds nothing.
    EXPECT_EQ(c.anchors["Beds"].position, (Engine::Vector3{1, 0, 2}));
    EXPECT_EQ(c.anchors["Beds"].rotation, (Engine::Vector3{0, 90, 0}));
    EXPECT_EQ(c.anchors.count("Workplaces"), 1u);  // untouched anchors stay
    // An assertion rather than an expectation, since the lines below index the first element.
    ASSERT_EQ(c.decor.size(), 1u);
    EXPECT_EQ(c.decor[0].parent, "Lamps");
    EXPECT_EQ(c.decor[0].look.primitives.size(), 1u);
    EXPECT_EQ(c.wallThickness, WorldConfig::Defaults().wallThickness);
}

// Every faulty member is reported with the file and its path, and keeps its default.
TEST(WorldConfigTest, FaultsNameTheFileThePathAndTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text holds exactly one fault, and the whole message is compared. List positions in a
    // path count from 0, as in decor[0].look[0].shape. The value found is printed as compact JSON:
    // [1, 2] comes back as [1,2], and text keeps its quotes. With nearClip 5 and farClip 2, both
    // are valid numbers alone, and the one problem is reported against farClip.
    const Case cases[] = {
        {R"({"roomSize": [1, 2]})",
         "config/world.json: roomSize: expected three numbers [x, y, z], found [1,2]"},
        {R"({"fieldOfView": "wide"})",
         "config/world.json: fieldOfView: expected a number of at least 1, found \"wide\""},
        {R"({"background": "blue"})",
         "config/world.json: background: \"blue\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"anchors": {"Beds": 3}})", "config/world.json: anchors.Beds: expected {position, rotation}"},
        {R"({"anchors": {"Beds": {"position": "here"}}})",
         "config/world.json: anchors.Beds.position: expected three numbers [x, y, z], found \"here\""},
        {R"({"decor": [{"look": []}]})", "config/world.json: decor[0]: expected an object with a \"name\""},
        {R"({"decor": [{"name": "X", "look": [{"shape": "cone"}]}]})",
         "config/world.json: decor[0].look[0].shape: \"cone\" is not one of box, cylinder, sphere"},
        {R"({"nearClip": 5, "farClip": 2})", "config/world.json: farClip: must lie beyond nearClip"},
        {R"({"lampLight": {"range": -1}})",
         "config/world.json: lampLight.range: expected a number of at least 0, found -1"},
        {"[1, 2]", "config/world.json: the file is not a JSON object"},
        {"{broken", "config/world.json: the file is not a JSON object"},
    };
    for (const Case& c : cases) {
        // A fresh config for each case keeps one case's values from reaching the next.
        WorldConfig config = WorldConfig::Defaults();
        const std::vector<std::string> problems = Apply(c.json, config);
        // Stops the test unless there is exactly one problem: none would make the index below
        // invalid, and a second would mean that one fault was reported twice.
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_EQ(problems[0], c.message);
        // These two are compared after every case. For the first two texts this shows that the
        // faulty value was not stored; for the others, that a fault elsewhere leaves them alone.
        EXPECT_EQ(config.roomSize, WorldConfig::Defaults().roomSize);
        EXPECT_EQ(config.fieldOfView, WorldConfig::Defaults().fieldOfView);
    }
}

// The shipped layout file reads without a problem, and the built world has every anchor in place, a camera
// that can cast rays, and a floor trigger that packages land on.
TEST(WorldConfigTest, ShippedLayoutBuildsTheHouse) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    const WorldConfig world = WorldConfig::Load();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
    const Brisko::Content::GlobalConfig config;
    Brisko::Content::GameplayScene::Build(world, config);
    // A step of zero length runs the built scene once without advancing game time, before the
    // pivots are read.
    runtime.Step(0.0);
    auto* pivots = Brisko::Game::Logic::Levels::LevelPivots::Instance();
    ASSERT_NE(pivots, nullptr);
    for (Engine::Transform* anchor :
         {pivots->HouseHolder(), pivots->HouseRoot(), pivots->RoomsParent(), pivots->WorkplacesParent(),
          pivots->BedsParent(), pivots->LampsParent(), pivots->ShelfsParent(), pivots->PostersParent(),
          pivots->EffectsPivot(), pivots->TapCoinsPivot(), pivots->AudioSourcePivot()}) {
        EXPECT_NE(anchor, nullptr);
    }
    // The layout's anchor positions are local to the parent, so the local position is compared and
    // not the one in the world.
    EXPECT_EQ(pivots->BedsParent()->LocalPosition(), world.anchors.at("Beds").position);
    ASSERT_NE(Engine::Camera::Main(), nullptr);
    // The floor is looked up by name under the house root, so renaming or moving it in the build
    // breaks this check.
    Engine::Transform* floor = pivots->HouseRoot()->Find("LootFloor");
    ASSERT_NE(floor, nullptr);
    auto* trigger = floor->GetGameObject()->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
}

// The lamp's point light shines in the drawn frame only while a lamp stands on its anchor, from above it; a
// layout naming an anchor the house lacks says so and builds no light.
TEST(WorldConfigTest, LampLightShinesWhileALampStands) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    const WorldConfig world = WorldConfig::Load();
    const Brisko::Content::GlobalConfig config;
    Brisko::Content::GameplayScene::Build(world, config);
    runtime.Step(0.0);
    Engine::Transform* lamps = Brisko::Game::Logic::Levels::LevelPivots::Instance()->LampsParent();
    ASSERT_NE(lamps, nullptr);
    // Renders into a new list at each call, so the light returned belongs to the current state and
    // nothing is left over from an earlier frame. A range of 0 stands for no light.
    const auto drawnLight = [&] {
        Engine::RenderList frame;
        Engine::WorldRenderSystem::Instance().Render(frame);
        return frame.GetPointLight();
    };
    EXPECT_EQ(drawnLight().range, 0.0f) << "lit without a lamp";

    // Any object will do as the lamp: this one has no look or component added, only the lamps'
    // anchor as its parent.
    Engine::GameObject* lamp = Engine::GameObject::Create("Lamp", lamps);
    // The runtime steps after each change to the lamp and before the next drawing, so the scene
    // can react to it first.
    runtime.Step(1.0 / 60);
    Engine::PointLight light = drawnLight();
    EXPECT_EQ(light.range, world.lampLight.range);
    EXPECT_EQ(light.color, world.lampLight.color);
    // Only the direction is checked, so the layout can change the light's height as long as it
    // stays above the anchor.
    EXPECT_GT(light.position.y, lamps->Position().y);
    // The lamp is still a child of the anchor, only inactive, so the light has to follow active
    // lamps and not the mere number of children.
    lamp->SetActive(false);
    runtime.Step(1.0 / 60);
    EXPECT_EQ(drawnLight().range, 0.0f) << "lit after the lamp went";
    // Counted before the faulty layout below is tried, so this covers the shipped layout alone.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);

    // A copy with one changed member: everything else is valid, so the missing anchor is the only
    // reason to build no light. The house from above is used again, and only the lamp light is
    // built anew.
    WorldConfig elsewhere = world;
    elsewhere.lampLight.anchor = "Attic";
    EXPECT_EQ(Brisko::Content::GameplayScene::BuildLampLight(
                  elsewhere, Brisko::Game::Logic::Levels::LevelPivots::Instance()->HouseRoot()),
              nullptr);
    EXPECT_TRUE(log.ContainsText("lampLight: no anchor \"Attic\""));
}

}  // namespace
