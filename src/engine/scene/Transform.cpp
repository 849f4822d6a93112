/*
 * Navigates and rearranges the object hierarchy and converts between local and world space.
 * Transforms store local values, and world values are computed on each request by recursing
 * through Parent(), which reads the links held by the game objects. Setters for world values
 * convert back into the parent's space before storing. SetParent ties both halves together: it
 * saves the world pose, moves ownership, restores the pose and finally reports any change of
 * active state.
 */
#include "engine/scene/Transform.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* owner = GetGameObject();
    return owner && owner->_parent ? owner->_parent->GetTransform() : nullptr;
}

int Transform::ChildCount() const {
    return static_cast<int>(GetGameObject()->_children.size());
}

// An index outside 0 to ChildCount() - 1 is logged and gives null.
Transform* Transform::GetChild(int index) const {
    const auto& children = GetGameObject()->_children;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Log::ErrorFormat("Transform child index {0} out of range", index);
        return nullptr;
    }
    return children[static_cast<size_t>(index)]->GetTransform();
}

// Gives the parent's list in modifiable form, or null for a root object. The cast is valid because
// the vector itself is not const.
static std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* o) {
    if (o->Parent() != nullptr) {
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o->Parent()->Children());
    }
    return nullptr;
}

// Falls back to the position among the scene's roots when there is no parent, and to 0 when the
// object is found in neither place.
int Transform::GetSiblingIndex() const {
    GameObject* o = GetGameObject();
    if (auto* list = SiblingList(o)) {
        for (size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].get() == o) {
                return static_cast<int>(i);
            }
        }
    }
    if (Scene* scene = o->GetScene()) {
        auto roots = scene->RootObjects();
        for (size_t i = 0; i < roots.size(); ++i) {
            if (roots[i] == o) {
                return static_cast<int>(i);
            }
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* o = GetGameObject();
    auto* list = SiblingList(o);
    if (list == nullptr) {
        return;
    }
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.get() == o; });
    if (it == list->end()) {
        return;
    }
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    // Clamped after the removal, so the index counts the remaining siblings. In A, B, C, moving A
    // to index 5 leaves two entries, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(self));
    // Siblings draw in order.
    Redraw::Changed(ShownIn());
}

void Transform::SetAsLastSibling() {
    // Far above any real child count; the clamp in SetSiblingIndex turns it into the end of the
    // list.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Follows a slash-separated path of child names, one level per part. For "Body/Arm" it takes the
// first child named Body, then looks for Arm among that child's children, without trying another
// Body if that fails. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        Transform* next = nullptr;
        for (const auto& child : current->GetGameObject()->_children) {
            if (child->Name() == name) {
                next = child->GetTransform();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, which lets SetParent reject both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->Parent() != nullptr) {
        t = t->Parent();
    }
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* self = GetGameObject();
    if (parent == Parent()) {
        return;
    }
    // Such a link would close a loop, and the walks up through Parent() would no longer end.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Log::Error("A transform cannot become a child of its own descendant");
        return;
    }
    // Read before the links change, since these values are computed through the current parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = self->ActiveInHierarchy();

    std::unique_ptr<GameObject> owned;
    if (self->_parent != nullptr) {
        auto& siblings = self->_parent->_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == self; });
        // Ownership is taken out before the erase, which would otherwise delete the object being
        // moved.
        owned = std::move(*it);
        siblings.erase(it);
    } else if (self->_scene != nullptr) {
        owned = self->_scene->Detach(self);
    }
    if (!owned) {
        return;
    }
    // Without a new parent the object becomes a root of the scene it is already in.
    Scene* scene = parent != nullptr ? parent->GetGameObject()->_scene : self->_scene;
    if (parent != nullptr) {
        self->_parent = parent->GetGameObject();
        parent->GetGameObject()->_children.push_back(std::move(owned));
    } else {
        self->_parent = nullptr;
        scene->_roots.push_back(std::move(owned));
    }
    std::vector<GameObject*> stack{self};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_scene = scene;
        for (auto& child : o->_children) {
            stack.push_back(child.get());
        }
    }

    // When this is false the local values stay as they are, so the object moves in the world along
    // with its new parent's space.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        // Undoes the multiplication in LossyScale: a world scale of 2 under a parent scale of 4
        // stores 0.5. For a parent scale near zero the world value is stored undivided, which
        // avoids infinities.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    Redraw::Moving(ShownIn());
    // Comes last, so enable and disable callbacks see the final parent, scene and pose.
    const bool isActive = self->ActiveInHierarchy();
    if (wasActive != isActive) {
        self->PropagateActivation(isActive);
    }
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = LocalMatrix();
    if (Transform* parent = Parent()) {
        // The parent's matrix stands on the left, so a point passes through the local transform
        // first.
        return parent->LocalToWorldMatrix() * local;
    }
    return local;
}

Vector3 Transform::Position() const {
    if (Transform* parent = Parent()) {
        return parent->TransformPoint(_localPosition);
    }
    return _localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    Transform* parent = Parent();
    Move(_localPosition, parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::Rotation() const {
    if (Transform* parent = Parent()) {
        return (parent->Rotation() * _localRotation).Normalized();
    }
    return _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Transform* parent = Parent();
    // Solves parent * local = world for local. With the parent at 90 degrees and a target of 30
    // about the same axis, the local rotation is -60.
    Move(_localRotation, parent != nullptr ? (parent->Rotation().Inverse() * worldRotation).Normalized()
                                           : worldRotation.Normalized());
}

Vector3 Transform::LossyScale() const {
    if (Transform* parent = Parent()) {
        // Multiplies per axis and ignores rotation: a parent scale of (2, 2, 2) and a local scale
        // of (1, 3, 1) give (2, 6, 2).
        return Vector3::Scale(parent->LossyScale(), _localScale);
    }
    return _localScale;
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // the world rotation on the left, turning about the world's axes.
        Move(_localRotation, (_localRotation * turn).Normalized());
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 forward = worldTarget - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (forward.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

}  // namespace Engine
