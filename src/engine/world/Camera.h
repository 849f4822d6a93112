#pragma once
// A perspective camera looking down its object's +z axis, and the conversions between world, viewport
// (0..1) and screen (pixels of Engine::Display, origin bottom-left) spaces. Screen and viewport points
// carry a depth in z: world units in front of the camera.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/world/Ray.h"

#include <vector>

namespace Engine {

enum class CameraClearFlags {
    SolidColor,  // clear the viewport to the background colour
    Depth,       // keep what is drawn, clear only depth
};

class Camera : public Component {
public:
    Camera() = default;

    // The enabled main camera (the first enabled one flagged as main, else the first enabled one).
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // Vertical field of view in degrees, within (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    // near > 0 and far > near; invalid planes are logged and ignored.
    void SetClipPlanes(float nearPlane, float farPlane);
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { Redraw::Assign(_background, color, Redraw::World); }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { Redraw::Assign(_clearFlags, flags, Redraw::World); }
    // Normalised viewport (0..1 of the screen).
    Rect ViewportRect() const { return _rect; }
    void SetViewportRect(Rect rect) { Redraw::Assign(_rect, rect, Redraw::World); }
    // Layers this camera draws and clicks reach (bit per layer).
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { Redraw::Assign(_cullingMask, mask, Redraw::World); }
    bool IsMainCamera() const { return _isMain; }
    void SetIsMainCamera(bool isMain) { Redraw::Assign(_isMain, isMain, Redraw::World); }

    // The viewport in pixels of the current display.
    Rect PixelRect() const;
    float Aspect() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewportToCameraPoint(Vector3 viewport) const;

    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    Color _background = Color::FromRGBA8(49, 77, 121);
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Rect _rect{0, 0, 1, 1};
    int _cullingMask = ~0;
    bool _isMain = true;
};

}  // namespace Engine
