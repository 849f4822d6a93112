/*
 * Builds mesh objects from a look and sorts the parts of a built room by the wall they stand
 * against. The two steps are linked by order alone: Build makes one child per primitive in the
 * look's order, and WallParts pairs primitive i with child i. WallParts therefore needs the same
 * look the visual was built from, with no children put in between.
 */
#include "content/GameplayVisuals.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/MeshFilter.h"
#include "engine/world/MeshRenderer.h"

#include <cmath>

namespace Brisko::Content {

namespace {

Engine::PrimitiveType MeshOf(LookShape shape) {
    switch (shape) {
        case LookShape::Box:
            return Engine::PrimitiveType::Box;
        case LookShape::Cylinder:
            return Engine::PrimitiveType::Cylinder;
        case LookShape::Sphere:
            return Engine::PrimitiveType::Sphere;
    }
    // Reached only by a value outside the enum, which is drawn as a box.
    return Engine::PrimitiveType::Box;
}

}  // namespace

Engine::GameObject* GameplayVisuals::Build(const Look* look, const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* visual = Engine::GameObject::Create(name, parent);
    if (look == nullptr) {
        return visual;
    }
    int index = 0;
    for (const LookPrimitive& primitive : look->primitives) {
        Engine::GameObject* part = Engine::GameObject::Create("Part" + std::to_string(index++), visual->GetTransform());
        Engine::Transform* t = part->GetTransform();
        t->SetLocalPosition(primitive.offset);
        t->SetLocalEulerAngles(primitive.rotation);
        t->SetLocalScale(primitive.size);
        part->AddComponent<Engine::MeshFilter>(MeshOf(primitive.shape));
        part->AddComponent<Engine::MeshRenderer>(primitive.color);
    }
    return visual;
}

GameplayVisuals::Sides GameplayVisuals::WallParts(const Look& look, Engine::GameObject* visual, float halfExtent) {
    Sides sides;
    if (visual == nullptr || halfExtent <= 0) {
        return sides;
    }
    // With a half-extent of 3 the threshold is 2.4. The z axis is tested first, so a corner part
    // at (-3, 0, -3) counts as north only, and a part nearer the middle belongs to no side.
    const float threshold = halfExtent * 0.8f;
    const auto& children = visual->Children();
    // Stops at the shorter of the two lists, so a visual with fewer children is not read past its
    // end.
    for (size_t i = 0; i < look.primitives.size() && i < children.size(); ++i) {
        const Engine::Vector3 offset = look.primitives[i].offset;
        Engine::GameObject* part = children[i].get();
        if (offset.z <= -threshold) {
            sides.north.push_back(part);
        } else if (offset.z >= threshold) {
            sides.south.push_back(part);
        } else if (offset.x <= -threshold) {
            sides.west.push_back(part);
        } else if (offset.x >= threshold) {
            sides.east.push_back(part);
        }
    }
    return sides;
}

}  // namespace Brisko::Content
