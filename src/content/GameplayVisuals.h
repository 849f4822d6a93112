#pragma once
// Turns a look (coloured primitives from the data files) into mesh objects below a parent, and tells
// which parts of a room stand against which wall.

#include "content/Look.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brisko::Content {

class GameplayVisuals {
public:
    // An object named `name` under `parent` with one child per primitive ("Part0", "Part1", ...). A missing
    // look gives an empty object (the thing exists but shows nothing).
    static Engine::GameObject* Build(const Look* look, const std::string& name, Engine::Transform* parent);

    // The parts of a built look that stand against a wall of a room of the given half-extent (at least
    // 80 % of the way out along x or z): north is -z, south +z, west -x, east +x.
    struct Sides {
        std::vector<Engine::GameObject*> north, south, east, west;
    };
    static Sides WallParts(const Look& look, Engine::GameObject* visual, float halfExtent);
};

}  // namespace Brisko::Content
