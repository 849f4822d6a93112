/*
 * Checks the camera's mapping between world, viewport and screen points, its choice of main camera
 * and its handling of unusable settings. Expected pixels come from the default 60 degree vertical
 * field of view on a 540 x 960 display, with the screen origin at the bottom left. A screen
 * point's z is its depth in world units, which is what lets a point be mapped back to the world.
 */
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// The position is set before LookAt, since the aim is worked out from where the object stands.
Camera* MakeCamera(Vector3 position, Vector3 lookAt, const char* name = "Camera") {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetLocalPosition(position);
    o->GetTransform()->LookAt(lookAt);
    return o->AddComponent<Camera>();
}

// Removes the part of d that lies along the ray and measures what is left. This needs a unit
// direction, and it measures to the endless line, so a point behind the origin can also give 0.
float DistanceToRay(const Ray& ray, Vector3 p) {
    Vector3 d = p - ray.origin;
    return (d - ray.direction * Vector3::Dot(d, ray.direction)).Magnitude();
}

}  // namespace

TEST(Camera, WorldToScreenOfKnownPoints) {
    Runtime runtime;  // the headless display is 540 x 960
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    // Half of 60 degrees. At depth 10 the view reaches 10 * 0.577 = 5.77 up and, times the aspect
    // of 0.5625, 3.25 to the side.
    const float t = std::tan(30 * Deg2Rad);
    const float aspect = 540.0f / 960.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {270, 480, 10}},
        {{0, 10 * t, 10}, {270, 960, 10}},           // top edge
        {{0, -10 * t, 10}, {270, 0, 10}},            // bottom edge
        {{10 * t * aspect, 0, 10}, {540, 480, 10}},  // right edge
        {{-5 * t * aspect, 0, 5}, {0, 480, 5}},      // left edge, nearer
        {{0, 0, 2}, {270, 480, 2}},
    };
    for (const Case& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // Behind the camera the depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -3}).z, 0);
}

TEST(Camera, ScreenPointsAndRaysRoundTripThroughAnAimedRig) {
    Runtime runtime;
    // The house's rig: a root aimed at the focus point, the camera a child moved along its local z.
    GameObject* root = GameObject::Create("MainCameraRoot");
    root->GetTransform()->SetLocalPosition({0, 4, -9});
    root->GetTransform()->LookAt({0, 0.8f, 0});
    GameObject* cameraObject = GameObject::Create("MainCamera", root->GetTransform());
    // Moving along the root's local z stays on the line to the focus point, so the point remains
    // centred and only gets nearer.
    cameraObject->GetTransform()->SetLocalPosition({0, 0, 2});
    Camera* camera = cameraObject->AddComponent<Camera>();

    // The focus point is in the middle of the screen.
    Vector3 focus = camera->WorldToScreenPoint({0, 0.8f, 0});
    EXPECT_NEAR(focus.x, 270, 1e-2f);
    EXPECT_NEAR(focus.y, 480, 1e-2f);

    const Vector3 points[] = {{0, 0, 0}, {1.5f, 2, -1}, {-2, 0.3f, 2}, {0.2f, -0.5f, 0.7f}, {3, 1, 1}};
    for (Vector3 p : points) {
        Vector3 s = camera->WorldToScreenPoint(p);
        Vector3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3f);
        // Without the depth a pixel stands for a whole line, so the check is that the ray passes
        // through p.
        Ray ray = camera->ScreenPointToRay(s.XY());
        EXPECT_NEAR(DistanceToRay(ray, p), 0, 1e-3f);
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
        Vector3 vp = camera->WorldToViewportPoint(p);
        EXPECT_NEAR(Vector3::Distance(camera->ViewportToWorldPoint(vp), p), 0, 1e-3f);
    }
}

TEST(Camera, ProjectionMatrixAgreesWithScreenPoints) {
    Runtime runtime;
    Camera* camera = MakeCamera({1, 2, -5}, {0, 0, 0});
    // The right-hand matrix applies first: world to camera, then projection. The result runs from
    // -1 to 1, so 0 maps to (0 + 1) * 0.5 * 540 = 270.
    Matrix4x4 viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    Vector3 p{0.5f, -0.3f, 1};
    Vector3 ndc = viewProjection.MultiplyPoint(p);
    Vector3 s = camera->WorldToScreenPoint(p);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, s.y, 1e-2f);
}

TEST(Camera, ViewportRectMapsToPixels) {
    Runtime runtime;
    Camera* camera = MakeCamera({}, {0, 0, 1});
    // The rect is in fractions of the display, giving 270 x 480 pixels from x = 270. Its middle is
    // 270 + 135 = 405 across and 240 up.
    camera->SetViewportRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(camera->PixelRect(), (Rect{270, 0, 270, 480}));
    Vector3 s = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 405, 1e-2f);
    EXPECT_NEAR(s.y, 240, 1e-2f);
}

TEST(Camera, MainCameraLookup) {
    Runtime runtime;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* overlay = MakeCamera({}, {0, 0, 1}, "Overlay");
    overlay->SetIsMainCamera(false);
    EXPECT_EQ(Camera::Main(), overlay) << "without a main camera, the first enabled one";
    Camera* main = MakeCamera({}, {0, 0, 1}, "Main");
    EXPECT_EQ(Camera::Main(), main);
    main->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), overlay);
    main->GetGameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), main);
    GameObject::DestroyImmediate(main->GetGameObject());
    EXPECT_EQ(Camera::Main(), overlay);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

TEST(Camera, BadSettingsAndZeroSizedDisplayAreSafe) {
    Runtime runtime;
    LogCapture capture;
    Camera* camera = MakeCamera({}, {0, 0, 1});
    camera->SetFieldOfView(0);
    camera->SetFieldOfView(200);
    camera->SetClipPlanes(0, 10);
    camera->SetClipPlanes(5, 1);
    EXPECT_EQ(camera->FieldOfView(), 60);
    EXPECT_EQ(camera->NearClipPlane(), 0.3f);
    EXPECT_EQ(camera->FarClipPlane(), 1000);
    // Each rejected call logs one error and leaves the old values, here the defaults, in place.
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 4u);

    // A display of no size has no aspect ratio: 0 / 0 would spread NaN through every result.
    runtime.GetDisplay().SetSize(0, 0);
    Vector3 s = camera->WorldToScreenPoint({1, 1, 5});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    Ray ray = camera->ScreenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(ray.direction.x));
    // A point on the camera plane stays finite too.
    s = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x));
}
