#pragma once
// How a furnishing, creature or drone looks: a list of coloured primitives described in the data files,
// e.g. "look": [{"shape": "box", "size": [1, 0.5, 2], "offset": [0, 0.25, 0], "rotation": [0, 45, 0],
// "color": "#8B5A2B", "glow": false}]. The world builder turns a look into mesh objects.

#include "engine/base/Math.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

enum class LookShape { Box, Cylinder, Sphere };

struct LookPrimitive {
    LookShape shape = LookShape::Box;
    // Full extents along x, y, z (a cylinder's diameter is x and z, its height y).
    Engine::Vector3 size{1, 1, 1};
    // Centre relative to the object's origin.
    Engine::Vector3 offset;
    // Euler angles in degrees.
    Engine::Vector3 rotation;
    Engine::Color color;
    // Drawn in its own colour, unlit: a lamp's shade, a lit window, a screen.
    bool glow = false;
};

struct Look {
    std::vector<LookPrimitive> primitives;
    bool IsEmpty() const { return primitives.empty(); }
};

// Reads a look; problems are appended as "<path>: <problem>" and the faulty primitive is left out.
Look ParseLook(const nlohmann::json& json, const std::string& path, std::vector<std::string>& problems);

// Looks by prefab name, filled when the content is loaded (per runtime).
class LookLibrary {
public:
    static void Set(std::string prefabName, Look look);
    // nullptr for an unknown name.
    static const Look* Find(std::string_view prefabName);
    static const std::map<std::string, Look, std::less<>>& All();
    static void Clear();
};

}  // namespace Brisko::Content
