#pragma once
// How a furnishing, creature or drone looks: a list of coloured primitives described in the data files,
// e.g. "look": [{"shape": "box", "size": [1, 0.5, 2], "offset": [0, 0.25, 0], "rotation": [0, 45, 0],
// "color": "#8B5A2B", "glow": false}]. The world builder turns a look into mesh objects.

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

enum class LookShape { Box, Cylinder, Sphere };

constexpr auto EnumNamesOf(LookShape) {
    return Engine::MakeEnumNames<LookShape>(
        "", {{LookShape::Box, "box"}, {LookShape::Cylinder, "cylinder"}, {LookShape::Sphere, "sphere"}});
}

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

    static constexpr auto JsonFields() {
        using P = LookPrimitive;
        return Engine::JsonTable(
            Engine::JsonField("shape", &P::shape).Required(),
            Engine::JsonField("size", &P::size)
                .Rule([](const Engine::Vector3& s) { return s.x > 0 && s.y > 0 && s.z > 0; },
                      "every extent must be above 0"),
            Engine::JsonField("offset", &P::offset), Engine::JsonField("rotation", &P::rotation),
            Engine::JsonField("color", &P::color), Engine::JsonField("glow", &P::glow));
    }
};

struct Look {
    std::vector<LookPrimitive> primitives;
    bool IsEmpty() const { return primitives.empty(); }
};

}  // namespace Brisko::Content

// A look is written as the list of its primitives; a faulty primitive is reported and left out.
template <>
struct Engine::JsonKind<Brisko::Content::Look> {
    static constexpr bool Compound = true;
    static std::string Expected(const Json&) { return "a list of primitives"; }
    static bool Read(const Json& value, Brisko::Content::Look& out, const JsonScope& at);
};

namespace Brisko::Content {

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
