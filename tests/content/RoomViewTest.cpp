/*
 * Builds the house and its camera from the world layout for one screen size after another and
 * measures where the room lands in the viewport. The display size is set first, the scene is built
 * between BeginBuild and EndBuild, and two frames run before the camera is read. The room's eight
 * corners are then projected and reduced to one bounding rectangle, which is held against the
 * shares of the screen that RoomView reports as covered.
 */
#include "content/GameplayScene.h"
#include "content/RoomView.h"
#include "content/WorldConfig.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Camera.h"

#include <gtest/gtest.h>

using namespace Brisko;

namespace {

struct ScreenCase {
    int width;
    int height;
};

// The shipped house and camera framed for a screen of each shape: every corner of the room (walls and floor
// included) lands inside the screen's width and between the interface's bars, and the room fills most of
// the limiting direction.
class RoomViewTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RoomViewTest, TheWholeRoomFitsBetweenTheBars) {
    const ScreenCase screen = GetParam();
    // Capturing starts before anything is loaded or built, so the error count at the end covers
    // the whole run.
    Engine::LogCapture log;
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    Engine::Runtime runtime;
    runtime.GetDisplay().SetSize(screen.width, screen.height);
    const Content::WorldConfig world = Content::WorldConfig::Load();
    runtime.BeginBuild();
    Engine::GameObject* house = Content::GameplayScene::BuildHouse(world);
    Engine::Transform* root = house->GetTransform()->Find("HouseRoot");
    Content::GameplayScene::BuildCamera(world, root);
    runtime.EndBuild();
    runtime.RunFrames(2, 1.0 / 60.0);

    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Engine::Vector3 half = world.roomSize * 0.5f;
    // The bounds start inverted, so the first corner that lies on the screen replaces all four of
    // them.
    float left = 1, right = 0, bottom = 1, top = 0;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the side on each axis: i = 5 (binary 101) gives +half.x, y
        // = 0 and +half.z. Height runs from 0 to the full roomSize.y because the room's origin
        // lies on the floor, not at its middle.
        const Engine::Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? world.roomSize.y : 0,
                                     (i & 4) ? half.z : -half.z};
        const Engine::Vector3 p = camera->WorldToViewportPoint(root->TransformPoint(corner));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, 1.0f);
    // x is the share covered at the top and y the one at the bottom, as the two checks below use
    // them.
    const Engine::Vector2 covered =
        camera->GetGameObject()->GetComponent<Content::RoomView>()->CoveredShares();
    EXPECT_GE(bottom, covered.y);
    EXPECT_LE(top, 1 - covered.x);
    const float across = right - left;
    // Height is measured against the free band only: with shares of 0.1 and 0.2, a room 0.63 high
    // fills 0.63 / 0.7 = 0.9 of it.
    const float up = (top - bottom) / (1 - covered.x - covered.y);
    EXPECT_GT(std::max(across, up), 0.8f) << "the room is framed too small";
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomViewTest,
                         ::testing::Values(ScreenCase{360, 640}, ScreenCase{540, 960}, ScreenCase{1440, 3200},
                                           ScreenCase{960, 540}, ScreenCase{2560, 1080}),
                         [](const auto& screen) {
                             // Gives names such as "360x640"; GoogleTest wants them unique and
                             // made of letters, digits or underscores.
                             return std::to_string(screen.param.width) + "x" +
                                    std::to_string(screen.param.height);
                         });

}  // namespace
