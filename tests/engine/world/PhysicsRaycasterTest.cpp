/*
 * Checks how touches and mouse presses become clicks on objects with colliders, through a camera
 * and a PhysicsRaycaster. Input is queued on the runtime and takes effect in the next Step, so
 * each test presses, steps, releases and steps again before looking at the clicks. The object hit
 * at the press is the one that can be clicked; a long drag, interface on top or its destruction
 * cancels that.
 */
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRaycast.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/PhysicsRaycaster.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Keeps a copy of each event, so a test can read the clicks after the frame that sent them.
class ClickLog : public Component {
public:
    std::vector<PointerEventData> clicks;
    void OnPointerClick(const PointerEventData& event) override { clicks.push_back(event); }
};

// A camera 10 units in front of a 2-unit box at the origin, the box in the middle of the 540 x 960 screen.
struct Scene3D {
    Runtime runtime;
    GameObject* cameraObject;
    GameObject* box;
    ClickLog* log;
    const Vector2 centre{270, 480};

    Scene3D() {
        cameraObject = GameObject::Create("Camera");
        cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
        cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<PhysicsRaycaster>();
        box = GameObject::Create("Drone");
        box->AddComponent<BoxCollider>(Vector3{}, Vector3{2, 2, 2});
        log = box->AddComponent<ClickLog>();
        runtime.Step();
    }
    void Tap(Vector2 at, Vector2 releaseAt) {
        runtime.GetInput().PressTouch(0, at);
        runtime.Step();
        // A moved finger gets a frame of its own, so the drag is seen before the release arrives.
        if (!(releaseAt == at)) {
            runtime.GetInput().MoveTouch(0, releaseAt);
            runtime.Step();
        }
        runtime.GetInput().ReleaseTouch(0, releaseAt);
        runtime.Step();
        runtime.Step();
    }
    void Tap(Vector2 at) { Tap(at, at); }
};

}  // namespace

TEST(PhysicsRaycaster, ATapOnTheColliderClicksIt) {
    Scene3D s;
    s.Tap(s.centre);
    ASSERT_EQ(s.log->clicks.size(), 1u);
    EXPECT_EQ(s.log->clicks[0].pointerPress.Get(), s.box);
    EXPECT_EQ(s.log->clicks[0].pointerId, 0);
    EXPECT_EQ(s.log->clicks[0].position, s.centre);
}

TEST(PhysicsRaycaster, TapsThatMustNotClick) {
    struct Case {
        const char* name;
        Vector2 press, release;
    };
    // The drag of 40 pixels ends still on the box, which reaches about 92 from the centre, so the
    // distance alone rules it out. The last case ends on the box but did not start there.
    const Case cases[] = {
        {"beside the box", {40, 100}, {40, 100}},
        {"dragged past the threshold", {270, 480}, {270, 520}},
        {"pressed beside, released on it", {40, 100}, {270, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene3D s;
        s.Tap(c.press, c.release);
        EXPECT_TRUE(s.log->clicks.empty());
    }
    Scene3D s;
    s.Tap(s.centre, s.centre + Vector2{6, 0});
    EXPECT_EQ(s.log->clicks.size(), 1u) << "a small wobble is still a tap";
}

TEST(PhysicsRaycaster, TheUserInterfaceCoversThePoint) {
    for (bool coverAtPress : {true, false}) {
        SCOPED_TRACE(coverAtPress ? "covered when pressed" : "covered when released");
        Scene3D s;
        GameObject* panel = GameObject::Create("Panel");
        bool covered = coverAtPress;
        // The lambda captures by reference, so changing covered takes effect at the next query.
        // The rect spans 200 to 400 across and 400 to 600 up, which includes the centre.
        UIRaycast::SetProvider([&](Vector2 p) {
            std::vector<UIRaycastResult> out;
            if (covered && Rect(200, 400, 200, 200).Contains(p)) {
                out.push_back({panel, 1});
            }
            return out;
        });
        s.runtime.GetInput().PressTouch(0, s.centre);
        s.runtime.Step();
        // In the first round this changes nothing; in the second the panel appears between press
        // and release. Either way the click is lost.
        covered = true;
        s.runtime.GetInput().ReleaseTouch(0, s.centre);
        s.runtime.Step();
        EXPECT_TRUE(s.log->clicks.empty());
        // Once the panel is gone the same tap clicks.
        covered = false;
        s.Tap(s.centre);
        EXPECT_EQ(s.log->clicks.size(), 1u);
    }
}

TEST(PhysicsRaycaster, MouseClicksAndSameFrameTaps) {
    Scene3D s;
    s.runtime.GetInput().PressMouse(0, s.centre);
    s.runtime.Step();
    s.runtime.GetInput().ReleaseMouse(0, s.centre);
    s.runtime.Step();
    ASSERT_EQ(s.log->clicks.size(), 1u);
    EXPECT_EQ(s.log->clicks[0].pointerId, PhysicsRaycaster::MousePointerId);

    // Pressed and lifted between two frames.
    s.runtime.GetInput().PressTouch(3, s.centre);
    // No step in between: one frame has to handle both the press and the release and still give
    // one click.
    s.runtime.GetInput().ReleaseTouch(3, s.centre);
    s.runtime.Step();
    ASSERT_EQ(s.log->clicks.size(), 2u);
    EXPECT_EQ(s.log->clicks[1].pointerId, 3);
}

TEST(PhysicsRaycaster, TheClickBubblesToParentsAndFollowsTheTargetThatMoved) {
    Scene3D s;
    // The drone's look (with its collider) is a child of the drone object that handles taps.
    GameObject* drone = GameObject::Create("FlyingDrone");
    drone->GetTransform()->SetLocalPosition({0, 3, 0});
    auto* droneLog = drone->AddComponent<ClickLog>();
    GameObject* look = GameObject::Create("Look", drone->GetTransform());
    look->AddComponent<BoxCollider>(Vector3{}, Vector3{1, 1, 1});
    // Three units up at depth 10 is about 249 pixels above the centre, well clear of the scene's
    // own box.
    Vector2 at = s.cameraObject->GetComponent<Camera>()->WorldToScreenPoint({0, 3, 0}).XY();

    s.runtime.GetInput().PressTouch(0, at);
    s.runtime.Step();
    // The release ray no longer meets the collider, yet the click goes through because the finger
    // itself did not move.
    drone->GetTransform()->SetLocalPosition({3, 3, 0});  // flew on before the finger came up
    s.runtime.GetInput().ReleaseTouch(0, at);
    s.runtime.Step();
    ASSERT_EQ(droneLog->clicks.size(), 1u);
    // The event names the object whose collider was hit, not the parent that handled the click.
    EXPECT_EQ(droneLog->clicks[0].pointerPress.Get(), look);
    EXPECT_EQ(droneLog->clicks[0].pressPosition, at);
    EXPECT_TRUE(s.log->clicks.empty());
}

TEST(PhysicsRaycaster, ATargetDestroyedBeforeReleaseIsNotClicked) {
    Scene3D s;
    // The handler lives on a parent, so it would hear a click on the destroyed child.
    GameObject* parent = GameObject::Create("Holder");
    auto* parentLog = parent->AddComponent<ClickLog>();
    s.box->GetTransform()->SetParent(parent->GetTransform());
    s.runtime.GetInput().PressTouch(0, s.centre);
    s.runtime.Step();
    GameObject::Destroy(s.box);
    // Destroy is not immediate, so a frame runs to carry it out before the finger comes up.
    s.runtime.Step();
    s.runtime.GetInput().ReleaseTouch(0, s.centre);
    s.runtime.Step();
    EXPECT_TRUE(parentLog->clicks.empty());
}

TEST(PhysicsRaycaster, WorksWithoutACameraOnItsObject) {
    Runtime runtime;
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
    // The raycaster sits on an object with no camera of its own and has to use the one elsewhere
    // in the scene.
    GameObject::Create("EventSystem")->AddComponent<PhysicsRaycaster>();
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider>(Vector3{}, Vector3{2, 2, 2});
    auto* log = box->AddComponent<ClickLog>();
    runtime.Step();
    runtime.GetInput().PressTouch(0, {270, 480});
    runtime.Step();
    runtime.GetInput().ReleaseTouch(0, {270, 480});
    runtime.Step();
    EXPECT_EQ(log->clicks.size(), 1u);

    // And without any camera a tap does nothing.
    GameObject::DestroyImmediate(cameraObject);
    runtime.GetInput().PressTouch(0, {270, 480});
    runtime.Step();
    runtime.GetInput().ReleaseTouch(0, {270, 480});
    runtime.Step();
    EXPECT_EQ(log->clicks.size(), 1u);
}
