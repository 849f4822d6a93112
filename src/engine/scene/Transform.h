#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy navigation.

#include "engine/base/Math.h"
#include "engine/runtime/Redraw.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Engine {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform() = default;

    Transform* Parent() const;
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, or a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* Root() const;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { Move(_localPosition, p); }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { Move(_localRotation, q); }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { Move(_localRotation, Quaternion::Euler(deg)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { Move(_localScale, s); }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;

    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(_localPosition, _localRotation, _localScale); }
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    // Self: the turn follows the current rotation (about the local axis); World: about the world axis.
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    // The part of the frame that shows this transform's object (the UI for rectangles).
    virtual Redraw::Layer ShownIn() const { return Redraw::World; }

protected:
    // Every change of place marks the frame: whatever hangs below may be drawn.
    template <class T>
    void Move(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            Redraw::Moving(ShownIn());
        }
    }

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

}  // namespace Engine
