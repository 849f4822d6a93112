#pragma once
// Turns a data look into scene objects: one child per primitive with a mesh and its colour, under a look
// object, and (unless asked not to) one box collider on the look object that encloses every primitive.

#include "content/Look.h"
#include "engine/render/Mesh.h"
#include "engine/world/Bounds.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brisko::Content {

enum class LookCollider {
    None,
    Solid,    // blocks falling bodies and is hit by casts (a drone to tap, a package that lands)
    Trigger,  // only reports overlaps (and is still hit by casts)
};

struct LookBuildOptions {
    std::string name = "Look";
    LookCollider collider = LookCollider::Solid;
    int layer = 0;
};

Engine::PrimitiveType ToPrimitive(LookShape shape);
// The box around every primitive, in the look's own space; an empty look gives a zero box at the origin.
Engine::Bounds LookBounds(const Look& look);
// Builds under parent (nullptr: a root of the active scene). Primitives are named after their shape and
// place in the list ("Box0", "Cylinder1"). An empty look gives an empty object without a collider.
Engine::GameObject* BuildLook(const Look& look, Engine::Transform* parent,
                              const LookBuildOptions& options = {});

// The primitives of a built look that stand against a wall of a room of the given half-extent (at least
// 80 % of the way out along x or z): north is -z, south +z, west -x, east +x. The camera hides them when
// they stand between it and the room.
struct LookSides {
    std::vector<Engine::GameObject*> north, south, east, west;
};
LookSides LookWallParts(const Look& look, Engine::GameObject* built, float halfExtent);

}  // namespace Brisko::Content
