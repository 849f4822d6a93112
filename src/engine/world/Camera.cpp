/*
 * Converts points between world, viewport and screen space, builds the camera matrices, and keeps
 * the list of enabled cameras for each runtime. Viewport coordinates run from 0 to 1 across the
 * camera's pixel rectangle, and z carries the depth along the camera's forward axis. The screen
 * functions only rescale to or from that rectangle and leave the projection to the viewport ones.
 */
#include "engine/world/Camera.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct CameraRegistry {
    std::vector<Camera*> cameras;
};

}  // namespace

// The first enabled camera marked as main wins, otherwise the one enabled earliest; nullptr
// without a runtime or cameras.
Camera* Camera::Main() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) {
        return nullptr;
    }
    const auto& cameras = runtime->Local<CameraRegistry>().cameras;
    for (Camera* c : cameras) {
        if (c->_isMain) {
            return c;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

const std::vector<Camera*>& Camera::AllCameras() {
    return RuntimeLocal<CameraRegistry>().cameras;
}

void Camera::OnEnable() {
    auto& cameras = RuntimeLocal<CameraRegistry>().cameras;
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
        cameras.push_back(this);
    }
}

void Camera::OnDisable() {
    // There may be no current runtime any more, in which case there is no list to leave.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        std::erase(runtime->Local<CameraRegistry>().cameras, this);
    }
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range so that NaN, which fails each comparison, is rejected too.
    if (!(degrees > 0 && degrees < 180)) {
        Log::ErrorFormat(
            "Camera field of view must be between 0 and 180 degrees, got {0}; the value is ignored", degrees);
        return;
    }
    if (degrees != _fieldOfView) {
        _fieldOfView = degrees;
        Redraw::Moving(Redraw::World);
    }
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Both planes are checked before either is stored, so a bad pair leaves the old values intact.
    if (!(nearPlane > 0) || !(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        Log::ErrorFormat("Camera clip planes need 0 < near < far, got {0} and {1}; the values are ignored",
                         nearPlane, farPlane);
        return;
    }
    Redraw::Assign(_near, nearPlane, Redraw::World);
    Redraw::Assign(_far, farPlane, Redraw::World);
}

// The stored rectangle is a fraction of the display: a width of 0.5 on 1920 pixels gives 960.
Rect Camera::PixelRect() const {
    const Display& display = Runtime::Current().GetDisplay();
    const float w = static_cast<float>(display.Width());
    const float h = static_cast<float>(display.Height());
    return {_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // A zero-sized window must not turn every projection into NaN.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    // Unit scale keeps a scaled camera object from distorting the view.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return CameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

// The field of view is vertical, so only x is divided by the aspect. At 60 degrees t is about
// 0.577: a point 5.77 up at depth 10 gives ndcY 1 and viewport y 1, the upper edge. Behind the
// camera the depth is negative and x and y come out mirrored, so callers must check z.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float depth = v.z;
    // On the camera plane the projection is undefined; keep the sign and avoid dividing by zero.
    float w = std::fabs(depth) < 1e-7f ? std::copysign(1e-7f, depth) : depth;
    float t = std::tan(_fieldOfView * Deg2Rad * 0.5f);
    float ndcX = v.x / (w * t * Aspect());
    float ndcY = v.y / (w * t);
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = PixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

// Undoes the projection at the depth given in z: viewport y 1 at depth 10 and 60 degrees gives
// back about 5.77.
Vector3 Camera::ViewportToCameraPoint(Vector3 viewport) const {
    float t = std::tan(_fieldOfView * Deg2Rad * 0.5f);
    float ndcX = viewport.x * 2 - 1;
    float ndcY = viewport.y * 2 - 1;
    return {ndcX * t * Aspect() * viewport.z, ndcY * t * viewport.z, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return CameraToWorldMatrix().MultiplyPoint3x4(ViewportToCameraPoint(viewport));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = PixelRect();
    // An empty rectangle would divide by zero, so the centre of the view is used instead.
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

// The direction is only rotated, since adding the camera's position would bend it. The origin lies
// on the near plane, so the ray skips whatever is closer than the camera draws.
Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector3 direction = ViewportToCameraPoint({viewport.x, viewport.y, 1});
    Vector3 worldDirection = GetTransform()->Rotation() * direction;
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, _near});
    return Ray(origin, worldDirection);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Rect r = PixelRect();
    float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportPointToRay({vx, vy});
}

}  // namespace Engine
