/*
 * Builds small scenes in a fresh Runtime and checks what the engine's physics answers about them.
 * The raycast tests query colliders directly and call SyncTransforms when an object moves after an
 * earlier query. The body tests advance the runtime in frames or steps and then read positions,
 * velocities and the callbacks gathered by ContactLog. A Runtime is constructed before any object
 * is created, so no scene leaks from one test or table row into the next. Expected values are
 * worked out by hand from box sizes, fall heights and a fixed step of 0.02 s.
 */
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "engine/world/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records the physics notifications its object receives, with the fixed step they came in.
class ContactLog : public Component {
public:
    // Entries read "kind:name of the other object", in order of arrival. Tests compare the whole
    // vector, so a repeated or extra callback fails them too.
    std::vector<std::string> events;
    // Runs parallel to events: steps[i] is the value of fixedSteps when events[i] came in.
    std::vector<long long> steps;
    long long fixedSteps = 0;
    // Both destroy flags act on trigger enters only; a collision enter is just recorded.
    bool destroySelfOnEnter = false;
    bool destroyImmediateOnEnter = false;

    // The event is recorded before anything is destroyed, and the immediate destruction comes
    // last, so no member of this component is read after its object is gone.
    void OnTriggerEnter(Collider* other) override {
        Record("trigger-enter:" + other->GetGameObject()->Name());
        if (destroySelfOnEnter) {
            GameObject::Destroy(GetGameObject());
        }
        if (destroyImmediateOnEnter) {
            GameObject::DestroyImmediate(GetGameObject());
        }
    }
    // Reads the other collider's object for its name, so that object must still exist when the
    // exit is delivered.
    void OnTriggerExit(Collider* other) override { Record("trigger-exit:" + other->GetGameObject()->Name()); }
    void OnCollisionEnter(Collider* other) override {
        Record("collision-enter:" + other->GetGameObject()->Name());
    }

protected:
    void FixedUpdate() override { ++fixedSteps; }

private:
    // The only place that appends to either vector, which keeps them the same length.
    void Record(std::string what) {
        events.push_back(std::move(what));
        steps.push_back(fixedSteps);
    }
};

// The collider is centred on the object, and position is local to the parent when one is given.
// The size is the full edge length, not half of it: a box of size 2 at z = 5 has its front face at
// z = 4.
GameObject* Box(const char* name, Vector3 position, Vector3 size, bool trigger = false,
                Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform()->SetLocalPosition(position);
    o->AddComponent<BoxCollider>(Vector3{}, size, trigger);
    return o;
}

// A floor slab (top at y = 0) with a trigger volume 0.3 high on top of it, as the house has.
struct Floor {
    GameObject* slab;
    GameObject* trigger;
};
// The slab is centred at y = -0.1 and 0.2 thick, so it fills y from -0.2 to 0. The trigger is
// centred at 0.15 and 0.3 high, so it fills 0 to 0.3. A falling object therefore meets the trigger
// before the slab.
Floor MakeFloor() {
    Floor f;
    f.slab = Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 4});
    f.trigger = Box("FloorTrigger", {0, 0.15f, 0}, {4, 0.3f, 4}, true);
    return f;
}

}  // namespace

struct RayCase {
    const char* name;
    Vector3 boxPosition;
    Vector3 boxEuler;
    Vector3 boxSize;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    // When this is false, distance and normal are not looked at, and the rows leave them at zero.
    bool hit;
    float distance;
    // A zero vector means the normal is not checked, as for a hit on a corner where two faces
    // meet.
    Vector3 normal;
};

TEST(PhysicsRaycast, RayAgainstOrientedBoxes) {
    const float inf = std::numeric_limits<float>::infinity();
    // A cube of size 2 turned 45 degrees reaches √2 ≈ 1.414 from its centre, so its corner lies at
    // z = 5 - 1.414 = 3.586. At x = 1.3 the turned face has receded by the same 1.3, giving 4.886.
    // The tilted slab turns about z, so its depth stays 4 and its front is at 5 - 2 = 3. The
    // diagonal ray meets the near edge at (4, 4), which is 4√2 ≈ 5.657 away.
    const RayCase cases[] = {
        {"straight on", {0, 0, 5}, {}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"from above", {0, 0, 0}, {}, {2, 2, 2}, {0, 10, 0}, {0, -1, 0}, inf, true, 9, {0, 1, 0}},
        {"beside it", {0, 0, 5}, {}, {2, 2, 2}, {3, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"pointing away", {0, 0, 5}, {}, {2, 2, 2}, {0, 0, 0}, {0, 0, -1}, inf, false, 0, {}},
        {"starting inside", {0, 0, 0}, {}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"beyond max distance", {0, 0, 5}, {}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"just within max distance",
         {0, 0, 5},
         {},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         4.01f,
         true,
         4,
         {0, 0, -1}},
        {"parallel, grazing outside", {0, 0, 5}, {}, {2, 2, 2}, {0, 1.01f, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"turned 45 degrees: corner first",
         {0, 0, 5},
         {0, 45, 0},
         {2, 2, 2},
         {0, 0, 0},
         {0, 0, 1},
         inf,
         true,
         5 - std::sqrt(2.0f),
         {}},
        {"turned 45 degrees: misses where the axis box would hit",
         {0, 0, 5},
         {0, 45, 0},
         {2, 2, 2},
         {1.3f, 0, 0},
         {0, 0, 1},
         inf,
         true,
         5 - std::sqrt(2.0f) + 1.3f,
         {}},
        {"tilted slab", {0, 0, 5}, {0, 0, 90}, {4, 0.2f, 4}, {0, 0, 0}, {0, 0, 1}, inf, true, 3, {0, 0, -1}},
        {"flat (zero-thickness) box is hit on its plane",
         {0, 0, 5},
         {},
         {2, 2, 0},
         {0.5f, 0.5f, 0},
         {0, 0, 1},
         inf,
         true,
         5,
         {0, 0, -1}},
        {"zero-size box is never in the way beside it",
         {0, 0, 5},
         {},
         {0, 0, 0},
         {0.5f, 0, 0},
         {0, 0, 1},
         inf,
         false,
         0,
         {}},
        {"diagonal ray", {5, 5, 0}, {}, {2, 2, 2}, {0, 0, 0}, {1, 1, 0}, inf, true, std::sqrt(2.0f) * 4, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One Runtime for each row, so a box from an earlier row can't get in the way of the ray.
        Runtime runtime;
        GameObject* box = Box("box", c.boxPosition, c.boxSize);
        // The rotation is set after the collider was added but before the first query, which has
        // to see the turned box.
        box->GetTransform()->SetLocalEulerAngles(c.boxEuler);
        RaycastHit hit;
        bool got = Physics::Raycast(Ray(c.origin, c.direction), hit, c.maxDistance);
        // A mismatch leaves the whole test function, so the rows after it are not run.
        ASSERT_EQ(got, c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
            // Distances are in world units even when the direction is not of unit length: for
            // direction (1, 1, 0) the row expects 4√2, not 4.
            Vector3 expectedPoint = Ray(c.origin, c.direction).GetPoint(c.distance);
            EXPECT_NEAR(Vector3::Distance(hit.point, expectedPoint), 0, 1e-4f);
            if (c.normal.SqrMagnitude() > 0) {
                EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-4f);
            }
        }
        // The collider's own cast agrees with the world's.
        RaycastHit own;
        EXPECT_EQ(box->GetComponent<BoxCollider>()->Raycast(Ray(c.origin, c.direction), own, c.maxDistance),
                  c.hit);
    }
}

TEST(PhysicsRaycast, ScaleAndHierarchyShapeTheBox) {
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetLocalPosition({0, 0, 10});
    parent->GetTransform()->SetLocalScale({3, 1, 1});
    Box("wide", {}, {1, 1, 1}, false, parent->GetTransform());
    // 1.5 to each side after the parent's scale of 3.
    EXPECT_TRUE(Physics::Raycast(Ray({1.4f, 0, 0}, {0, 0, 1})).has_value());
    EXPECT_FALSE(Physics::Raycast(Ray({1.6f, 0, 0}, {0, 0, 1})).has_value());
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    // The query above has already used the old pose and no step runs here, so the new rotation is
    // handed to physics explicitly before the next ray.
    Physics::SyncTransforms();
    // Turned a quarter: now thin along x and deep along z.
    auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit.has_value());
    // The 3-unit side now lies along z, so the near face is at 10 - 1.5 = 8.5.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-4f);
    // Across x the box is now 1 wide, so 0.6 passes outside its half width of 0.5.
    EXPECT_FALSE(Physics::Raycast(Ray({0.6f, 0, 0}, {0, 0, 1})).has_value());
}

// Three colliders stand in line along +z: the ignored-layer box at 3, the trigger at 5 and the
// sphere at 10. Each query changes one filter, and the nearest collider that is left shows which
// filter applied.
TEST(PhysicsRaycast, SpheresLayersTriggersAndDisabledColliders) {
    Runtime runtime;
    GameObject* sphere = GameObject::Create("sphere");
    sphere->GetTransform()->SetLocalPosition({0, 0, 10});
    sphere->AddComponent<SphereCollider>(Vector3{}, 1.0f);
    GameObject* trigger = Box("trigger", {0, 0, 5}, {1, 1, 1}, true);
    GameObject* hidden = Box("ignored layer", {0, 0, 3}, {1, 1, 1});
    hidden->SetLayer(Layers::IgnoreRaycast);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->GetGameObject(), trigger)
        << "triggers are hit by default; the default mask skips layer 2";
    // With every layer included, the box at z = 3 is no longer skipped and is the nearest.
    ASSERT_TRUE(Physics::Raycast(Ray({}, {0, 0, 1}), hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider->GetGameObject(), hidden);
    ASSERT_TRUE(Physics::Raycast(Ray({}, {0, 0, 1}), hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject(), sphere);
    // The sphere's centre is at 10 and its radius is 1, so the ray enters at 9.
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    // The global switch governs queries that pass no trigger option of their own.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::Raycast(Ray({}, {0, 0, 1}))->collider->GetGameObject(), sphere);
    // Switched back on so that the miss below is due to the trigger's object being inactive, not
    // to this setting.
    Physics::SetQueriesHitTriggers(true);

    // Covers both ways out of a query: a disabled component and an inactive object. The third box
    // is still there but stays masked out by its layer.
    sphere->GetComponent<SphereCollider>()->SetEnabled(false);
    trigger->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({}, {0, 0, 1})).has_value());
    // A ray straight along the sphere's edge line misses once it is out of reach.
    sphere->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast(Ray({1.01f, 0, 0}, {0, 0, 1})).has_value());
    EXPECT_TRUE(Physics::Raycast(Ray({0.99f, 0, 0}, {0, 0, 1})).has_value());
}

TEST(PhysicsRaycast, LinecastReportsTheFirstObjectOnTheSegment) {
    Runtime runtime;
    // A room 4 wide: the north wall at z = +2, the south wall at z = -2.
    GameObject* north = Box("NorthWall", {0, 1, 2}, {4, 2, 0.1f});
    GameObject* south = Box("SouthWall", {0, 1, -2}, {4, 2, 0.1f});
    struct Case {
        Vector3 from, to;
        GameObject* first;
    };
    // The north wall fills z from 1.95 to 2.05 and y from 0 to 2. A segment from z = 10 down to
    // 1.5 crosses it, one that ends at 2.5 stops 0.45 short, and one at y = 5 passes above both
    // walls.
    const Case cases[] = {
        {{0, 1, 10}, {0, 1, -10}, north},  // from the north: the north wall is in front of the south wall
        {{0, 1, -10}, {0, 1, 10}, south},
        {{0, 1, 10}, {0, 1, 1.5f}, north},    // to a point inside the room near the north wall
        {{0, 1, 10}, {0, 1, 2.5f}, nullptr},  // the segment stops before the wall
        {{0, 5, 10}, {0, 5, -10}, nullptr},   // above the walls
        {{0, 1, 0}, {0, 1, 0}, nullptr},      // empty segment
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Linecast(c.from, c.to, hit);
        EXPECT_EQ(got, c.first != nullptr);
        // The collider is read only after a hit; a miss is compared as null.
        EXPECT_EQ(got ? hit.collider->GetGameObject() : nullptr, c.first);
    }
    // RaycastAll must return its hits nearest first: the north wall at 10 - 2.05 = 7.95, then the
    // south wall at 10 + 1.95 = 11.95.
    auto all = Physics::RaycastAll(Ray({0, 1, 10}, {0, 0, -1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetGameObject(), north);
    EXPECT_EQ(all[1].collider->GetGameObject(), south);
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST(PhysicsRaycast, QueriesWithoutAnyColliderOrWithBadInput) {
    Runtime runtime;
    EXPECT_FALSE(Physics::Raycast(Ray({}, {0, 0, 1})).has_value());
    // Placed in the way of the rays, so that the misses below come from the bad input and not from
    // an empty scene.
    Box("box", {0, 0, 5}, {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast(Ray({nan, 0, 0}, {0, 0, 1})).has_value());
    EXPECT_FALSE(Physics::Raycast(Ray({}, {0, 0, 0})).has_value());
    EXPECT_FALSE(Physics::Raycast(Ray({}, {0, 0, 1}), -1.0f).has_value());
    // Stands in front of the good box until its position becomes NaN. After that it must drop out
    // of the query instead of hiding the box at z = 5.
    GameObject* broken = Box("broken", {0, 0, 2}, {1, 1, 1});
    broken->GetTransform()->SetLocalPosition({nan, 0, 2});
    Physics::SyncTransforms();
    auto hit = Physics::Raycast(Ray({}, {0, 0, 1}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject()->Name(), "box");
}

TEST(PhysicsBodies, APackageFallsAndLandsOnTheFloorTriggerOnce) {
    Runtime runtime;
    Floor floor = MakeFloor();
    auto* floorLog = floor.trigger->AddComponent<ContactLog>();
    GameObject* package = Box("Package", {0, 3, 0}, {0.3f, 0.3f, 0.3f});
    auto* body = package->AddComponent<Rigidbody>();
    auto* log = package->AddComponent<ContactLog>();

    // Frames of 1/60 s are shorter than the 0.02 s step, so some frames run no physics step at
    // all.
    runtime.RunFor(2.0, 1.0 / 60);

    // The bottom face (0.15 below the centre) reaches the trigger's top (0.3) after falling 2.55.
    const double expected = std::sqrt(2 * 2.55 / 9.81);
    // The package lies inside the trigger and on the slab for the rest of the run, so the exact
    // match also proves that lasting contact does not repeat the enter.
    std::vector<std::string> wantPackage = {"trigger-enter:FloorTrigger", "collision-enter:Floor"};
    ASSERT_EQ(log->events, wantPackage);
    // Physics steps before the components' FixedUpdate, so the enter arrives in step (counted + 1).
    EXPECT_NEAR((log->steps[0] + 1) * 0.02, expected, 0.02);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"trigger-enter:Package"});
    // It rests on the slab.
    EXPECT_NEAR(package->GetTransform()->Position().y, 0.15f, 0.01f);
    // The tolerance leaves room for the speed gravity adds in one step, 9.81 × 0.02 ≈ 0.196.
    EXPECT_NEAR(body->Velocity().y, 0, 0.25f);
    EXPECT_NEAR(package->GetTransform()->Position().x, 0, 1e-5f);

    // Lifted out of the trigger volume, both sides hear the exit.
    body->MovePosition({0, 2, 0});
    // Kinematic, so gravity does not pull the lifted package down again.
    body->SetIsKinematic(true);
    runtime.Step(0.02);
    EXPECT_EQ(log->events.back(), "trigger-exit:FloorTrigger");
    EXPECT_EQ(floorLog->events.back(), "trigger-exit:Package");
}

// At 2 units per step the ball goes from y = 5 to 3, 1 and -1. It never ends a step touching the
// sheet, which is only 0.02 thick, so the enter and the exit can only come from checking the path
// between positions.
TEST(PhysicsBodies, AFastBodyDoesNotSkipAThinTrigger) {
    Runtime runtime;
    GameObject* sheet = Box("Sheet", {0, 0, 0}, {4, 0.02f, 4}, true);
    auto* sheetLog = sheet->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetLocalPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>(Vector3{}, 0.05f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, -100, 0});  // 2 units per step
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(sheetLog->events, (std::vector<std::string>{"trigger-enter:Ball", "trigger-exit:Ball"}));
}

TEST(PhysicsBodies, KinematicBodiesFollowTheirParentAndDoNotFall) {
    Runtime runtime;
    MakeFloor();
    GameObject* drone = GameObject::Create("Drone");
    drone->GetTransform()->SetLocalPosition({0, 3, 0});
    auto* droneCollider = drone->AddComponent<BoxCollider>(Vector3{}, Vector3{0.8f, 0.3f, 0.8f});
    GameObject* package = Box("Package", {0, -0.2f, 0}, {0.3f, 0.3f, 0.3f}, false, drone->GetTransform());
    auto* body = package->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* log = package->AddComponent<ContactLog>();
    // The package fills y from 2.65 to 2.95 and the drone 2.85 to 3.15, so they overlap from the
    // start and would otherwise be a contact pair.
    Physics::IgnoreCollision(droneCollider, package->GetComponent<BoxCollider>());

    runtime.RunFor(1.0, 1.0 / 60);
    EXPECT_NEAR(package->GetTransform()->Position().y, 2.8f, 1e-5f);
    EXPECT_TRUE(log->events.empty()) << "the ignored drone collider reports nothing";

    // The drone flies sideways: the held package goes with it.
    drone->GetTransform()->SetLocalPosition({1, 3, 1});
    runtime.Step(0.02);
    EXPECT_NEAR(Vector3::Distance(package->GetTransform()->Position(), {1, 2.8f, 1}), 0, 1e-5f);

    // Released: it leaves the drone, stops being kinematic, and falls to the floor's trigger.
    package->GetTransform()->SetParent(nullptr, true);
    // Made dynamic only after it has left the drone, so the falling body is no longer placed by a
    // parent.
    body->SetIsKinematic(false);
    runtime.RunFor(2.0, 1.0 / 60);
    ASSERT_FALSE(log->events.empty());
    // The package starts its fall still overlapping the drone, so a first event from the floor
    // shows that the ignored pair stays ignored. At x = z = 1 it is still above the floor, which
    // reaches 2 each way.
    EXPECT_EQ(log->events.front(), "trigger-enter:FloorTrigger");
    EXPECT_NEAR(package->GetTransform()->Position().y, 0.15f, 0.01f);
}

TEST(PhysicsBodies, KinematicBodyEnteringAStaticTriggerIsReported) {
    Runtime runtime;
    GameObject* zone = Box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* mover = Box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* still = Box("Static", {0.2f, 0, 5}, {0.5f, 0.5f, 0.5f});
    (void)still;  // a static collider inside a trigger never reports: neither has a body
    runtime.Step(0.02);
    // The zone fills z from 4 to 6. The static box is already inside it and the mover is still at
    // the origin, so silence here is the check on the static pair.
    EXPECT_TRUE(zoneLog->events.empty());
    // Moved through its transform alone, to z from 4.25 to 4.75, which is wholly inside the zone;
    // the next step has to notice.
    mover->GetTransform()->SetLocalPosition({0, 0, 4.5f});
    runtime.Step(0.02);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger-enter:Mover"});
}

TEST(PhysicsBodies, DynamicBodyCollidesWithARotatedHouseFloorAndSlidesToRest) {
    Runtime runtime;
    GameObject* house = GameObject::Create("House");
    house->GetTransform()->SetLocalEulerAngles({0, 30, 0});
    Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 4}, false, house->GetTransform());
    GameObject* crate = Box("Crate", {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<Rigidbody>();
    // The crate falls 0.75 in about 0.39 s and drifts as far sideways, so it lands near x = 0.89,
    // well on the floor, and slides from there.
    body->SetVelocity({1, 0, 0});
    runtime.RunFor(3.0, 1.0 / 60);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.25f, 0.01f);
    EXPECT_NEAR(body->Velocity().x, 0, 0.05f) << "contact friction stops the slide";
}

TEST(PhysicsBodies, CallbacksThatDestroyTheirObjectAreSafe) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        Runtime runtime;
        Floor floor = MakeFloor();
        auto* floorLog = floor.trigger->AddComponent<ContactLog>();
        GameObject* package = Box("Package", {0, 1, 0}, {0.3f, 0.3f, 0.3f});
        package->AddComponent<Rigidbody>();
        auto* log = package->AddComponent<ContactLog>();
        (immediate ? log->destroyImmediateOnEnter : log->destroySelfOnEnter) = true;
        // Tells whether the object still exists. The plain pointers package and log must not be
        // used after the run, because the callback destroys what they point to.
        Ref<GameObject> ref(package);
        runtime.RunFor(1.5, 1.0 / 60);
        EXPECT_FALSE(ref);
        // The destroyed package's body must have left the physics world too.
        EXPECT_EQ(Physics::Instance().BodyCount(), 0u);
        // The floor heard the enter; whether it heard it before the package vanished depends on who is first.
        EXPECT_LE(floorLog->events.size(), 1u);
    }
}

TEST(PhysicsBodies, BadSettingsAreLoggedAndIgnored) {
    Runtime runtime;
    LogCapture capture;
    GameObject* o = Box("o", {}, {1, 1, 1});
    auto* body = o->AddComponent<Rigidbody>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body->SetMass(0);
    body->SetMass(nan);
    body->SetDrag(-1);
    body->SetVelocity({nan, 0, 0});
    body->AddForce({0, nan, 0});
    Physics::SetGravity({0, nan, 0});
    EXPECT_EQ(body->Mass(), 1.0f);
    EXPECT_EQ(body->Drag(), 0.0f);
    // Read before any step has run, while gravity has not yet changed the velocity.
    EXPECT_EQ(body->Velocity(), Vector3{});
    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
    // One error for each of the six rejected calls above. It is counted before IgnoreCollision,
    // which logs another.
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 6u);
    Physics::IgnoreCollision(o->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "IgnoreCollision needs two different colliders"));
    // Nothing is checked afterwards; the simulation only has to keep running after the rejected
    // values.
    runtime.RunFrames(5, 0.02);
}

TEST(PhysicsBodies, ForcesAndImpulsesScaleWithMass) {
    Runtime runtime;
    runtime.Step();  // the first frame has no elapsed time
    // Has no collider: a body alone is enough to take forces and move.
    GameObject* o = GameObject::Create("o");
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(2);
    // An impulse is divided by the mass and acts at once: 4 / 2 = 2, visible before any step.
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(body->Velocity(), (Vector3{2, 0, 0}));
    // A velocity change leaves the mass out, so 3 stays 3.
    body->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_EQ(body->Velocity(), (Vector3{2, 0, 3}));
    body->AddForce({0, 100, 0}, ForceMode::Force);  // 50 units/s² for one step of 0.02 s
    runtime.Step(0.02);
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-5f);
    runtime.Step(0.02);
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-5f) << "a force lasts one step";
    // Two steps of 0.02 s at 2 units/s.
    EXPECT_NEAR(o->GetTransform()->Position().x, 0.08f, 1e-5f);
}
