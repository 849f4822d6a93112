/*
 * Creates the scene objects for a Look, measures the box around it and sorts its built parts by
 * the wall they stand at. BuildLook makes a root with one child per primitive, in list order, and
 * sizes the optional collider with LookBounds. LookWallParts depends on that order: it matches
 * primitives to children by index, so it has to be given the same look that the object was built
 * from.
 */
#include "content/LookBuilder.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/MeshFilter.h"
#include "engine/world/MeshRenderer.h"

#include <fmt/format.h>

namespace Brisko::Content {

Engine::PrimitiveType ToPrimitive(LookShape shape) {
    switch (shape) {
        case LookShape::Box:
            return Engine::PrimitiveType::Box;
        case LookShape::Cylinder:
            return Engine::PrimitiveType::Cylinder;
        case LookShape::Sphere:
            return Engine::PrimitiveType::Sphere;
    }
    // Reached only by a value outside the three enumerators, such as a cast integer; it is then
    // drawn as a box.
    return Engine::PrimitiveType::Box;
}

static const char* ShapeName(LookShape shape) {
    switch (shape) {
        case LookShape::Box:
            return "Box";
        case LookShape::Cylinder:
            return "Cylinder";
        case LookShape::Sphere:
            return "Sphere";
    }
    return "Shape";
}

Engine::Bounds LookBounds(const Look& look) {
    if (look.primitives.empty()) {
        return {};
    }
    bool first = true;
    Engine::Bounds bounds;
    for (const LookPrimitive& p : look.primitives) {
        // Every primitive fits its unit cube scaled to size; the cube's corners bound it however it turns.
        const Engine::Matrix4x4 m =
            Engine::Matrix4x4::TRS(p.offset, Engine::Quaternion::Euler(p.rotation), p.size);
        // The three low bits of `corner` choose the signs of x, y and z. Corner 5 (binary 101) is
        // (0.5, -0.5, 0.5); with size (1, 0.5, 2), offset (0, 0.25, 0) and no rotation it lands at
        // (0.5, 0, 1).
        for (int corner = 0; corner < 8; ++corner) {
            Engine::Vector3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                              corner & 4 ? 0.5f : -0.5f};
            Engine::Vector3 w = m.MultiplyPoint3x4(c);
            // The first corner starts the box. Growing a default box instead would pull in the
            // origin: a look spanning x 5 to 6 would come out as 0 to 6.
            if (first) {
                bounds = Engine::Bounds(w, {});
                first = false;
            } else {
                bounds.Encapsulate(w);
            }
        }
    }
    return bounds;
}

Engine::GameObject* BuildLook(const Look& look, Engine::Transform* parent, const LookBuildOptions& options) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // Components wake once the whole look exists, as in a prefab.
    runtime.BeginBuild();
    Engine::GameObject* root = Engine::GameObject::Create(options.name, parent);
    root->SetLayer(options.layer);
    for (size_t i = 0; i < look.primitives.size(); ++i) {
        const LookPrimitive& p = look.primitives[i];
        Engine::GameObject* part =
            Engine::GameObject::Create(fmt::format("{0}{1}", ShapeName(p.shape), i), root->GetTransform());
        part->SetLayer(options.layer);
        Engine::Transform* t = part->GetTransform();
        t->SetLocalPosition(p.offset);
        t->SetLocalEulerAngles(p.rotation);
        t->SetLocalScale(p.size);
        part->AddComponent<Engine::MeshFilter>(ToPrimitive(p.shape));
        part->AddComponent<Engine::MeshRenderer>(p.color, p.glow);
    }
    if (options.collider != LookCollider::None && !look.primitives.empty()) {
        const Engine::Bounds bounds = LookBounds(look);
        root->AddComponent<Engine::BoxCollider>(bounds.center, bounds.Size(),
                                                options.collider == LookCollider::Trigger);
    }
    // Closes the BeginBuild above. An early return added between the two would leave the build
    // open.
    runtime.EndBuild();
    return root;
}

// A null object or a half-extent of 0 or less gives four empty lists. Children beyond the number
// of primitives are ignored.
LookSides LookWallParts(const Look& look, Engine::GameObject* built, float halfExtent) {
    LookSides sides;
    if (built == nullptr || halfExtent <= 0) {
        return sides;
    }
    // For a half-extent of 5 the threshold is 4. The z tests come first, so a corner part at x
    // 4.5, z -4.5 goes to north alone, and a part at x 1, z 1 goes into no list.
    const float threshold = halfExtent * 0.8f;
    const auto& children = built->Children();
    for (size_t i = 0; i < look.primitives.size() && i < children.size(); ++i) {
        const Engine::Vector3 offset = look.primitives[i].offset;
        // The child list keeps ownership; the returned pointers are valid only as long as the
        // built parts exist.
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
