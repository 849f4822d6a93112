#include "economy/EconomyTestSupport.h"

#include "core/LevelPivots.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "engine/scene/GameObject.h"
#include "touch/GameTouchSpace.h"
#include "touch/PlayerCameraController.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Camera::CardinalDirections;
using Camera::PlayerCameraController;

namespace {

struct PlayerCameraControllerTest : Testing::EconomyTest {
    PlayerCameraControllerTest() { Boot(); }
    PlayerCameraController& Camera() { return *PlayerCameraController::Instance(); }
    Engine::Transform* HouseRoot() { return Levels::LevelPivots::Instance()->HouseRoot(); }
    Engine::Transform* HouseHolder() { return Levels::LevelPivots::Instance()->HouseHolder(); }
    // The parts of the first room's look that stand against its north wall.
    Engine::GameObject* RoomNorthWall() {
        Levels::LevelItem* room =
            Levels::LevelProgressController::Instance()->GetItemToBuy(Levels::LevelItemType::Room, 1);
        Engine::Transform* look = room->GetGameObject()->GetTransform()->Find("Look");
        for (int i = 0; i < look->ChildCount(); ++i) {
            Engine::Transform* part = look->GetChild(i);
            if (part->LocalPosition().z < -2.5f) {
                return part->GetGameObject();
            }
        }
        return nullptr;
    }
    // A swipe step above the house's middle on the screen (the turning direction is then +1).
    void Swipe(Engine::Vector2 delta) { Touch::GameTouchSpace::OnDrag().Invoke({delta, {270, 900}}); }
};

}  // namespace

// The camera looks in over the south-east corner: the south and east walls are in the way, so nothing of the
// room's north and west walls is cut away. Turned half round, the north and west walls come between camera
// and room: the zone is NW and the room's north wall is hidden; turning back shows it again.
TEST_F(PlayerCameraControllerTest, WallsInTheWayAreCutAway) {
    Run(0.1);  // the zone follows on physics steps
    EXPECT_EQ(Camera().CurrentZone(), CardinalDirections::SE);
    Engine::GameObject* northWall = RoomNorthWall();
    ASSERT_NE(northWall, nullptr);
    EXPECT_TRUE(northWall->ActiveSelf());

    Swipe({720, 0});  // 0.25 degrees per pixel: half a turn
    Run(0.1);         // the zone follows on physics steps
    EXPECT_EQ(Camera().CurrentZone(), CardinalDirections::NW);
    EXPECT_FALSE(northWall->ActiveSelf());

    Touch::GameTouchSpace::OnTapEnded().Invoke();
    Swipe({-720, 0});
    Run(0.1);  // the zone follows on physics steps
    EXPECT_EQ(Camera().CurrentZone(), CardinalDirections::SE);
    EXPECT_TRUE(northWall->ActiveSelf());
}

// Tilts stop at MaxCameraAngle (40) and, below the horizon, at MinCameraAngle + 360 (-20 -> 340).
TEST_F(PlayerCameraControllerTest, TiltStopsAtItsLimits) {
    Swipe({0, -1000});
    EXPECT_NEAR(HouseHolder()->LocalEulerAngles().x, 40, 0.01);
    Swipe({0, 400});  // 40 - 60 = -20, below the horizon
    const float x = HouseHolder()->LocalEulerAngles().x;
    EXPECT_NEAR(x < 0 ? x + 360 : x, 340, 0.01);
    EXPECT_NEAR(HouseHolder()->LocalEulerAngles().y, 45, 0.01);
}

// A zoom past the range stops at the limit; only the depth changes, the room's framing offset across the
// view stays.
TEST_F(PlayerCameraControllerTest, ZoomStopsAtTheLimits) {
    Engine::Transform* camera =
        runtime->Scenes().ActiveScene()->Find("CameraRoot")->GetTransform()->Find("Main Camera");
    const Engine::Vector3 framed = camera->LocalPosition();
    Touch::GameTouchSpace::OnZoom().Invoke(100000);
    EXPECT_EQ(camera->LocalPosition(), (Engine::Vector3{framed.x, framed.y, -6}));
    Touch::GameTouchSpace::OnZoom().Invoke(-100000);
    EXPECT_EQ(camera->LocalPosition(), (Engine::Vector3{framed.x, framed.y, -16}));
}

// Only the four sides are accepted.
TEST_F(PlayerCameraControllerTest, DiagonalRegistrationIsRefused) {
    Engine::GameObject* thing = Engine::GameObject::Create("Thing");
    Camera().Register(thing, CardinalDirections::NW);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can not register Thing as an NW object"));
    Camera().Unregister(thing, CardinalDirections::Inside);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can not register Thing as an Inside object"));
}
