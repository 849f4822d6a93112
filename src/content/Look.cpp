/*
 * Turns JSON lists of primitives into Look values and keeps finished looks by prefab name.
 * ParseLook walks the list, checks an entry's fields one after another and describes each problem
 * with the path of the entry, so a bad entry doesn't stop the ones after it. Parsing doesn't touch
 * the store: a look can be found by name only after LookLibrary::Set has put it there. The
 * LookLibrary methods share one store per runtime, so they see the looks of the current runtime
 * only.
 */
#include "content/Look.h"

#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

namespace Brisko::Content {

namespace {

struct LookStore {
    // The transparent comparator std::less<> lets Find search with a string_view without building
    // a std::string first.
    std::map<std::string, Look, std::less<>> looks;
};

LookStore& Store() {
    return Engine::RuntimeLocal<LookStore>();
}

// An absent key counts as success and leaves `out` at its default, so a primitive without "size"
// stays a unit cube. A malformed value returns false and leaves `out` untouched as well.
bool ReadVector(const nlohmann::json& primitive, const char* key, const std::string& path,
                Engine::Vector3& out, std::vector<std::string>& problems) {
    auto it = primitive.find(key);
    if (it == primitive.end()) {
        return true;
    }
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        problems.push_back(
            fmt::format("{0}.{1}: expected three numbers [x, y, z], found {2}", path, key, it->dump()));
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

}  // namespace

Look ParseLook(const nlohmann::json& json, const std::string& path, std::vector<std::string>& problems) {
    Look look;
    if (!json.is_array()) {
        problems.push_back(fmt::format("{0}: expected a list of primitives, found {1}", path, json.dump()));
        return look;
    }
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& item = json[i];
        const std::string itemPath = fmt::format("{0}[{1}]", path, i);
        if (!item.is_object()) {
            problems.push_back(fmt::format("{0}: expected an object, found {1}", itemPath, item.dump()));
            continue;
        }
        LookPrimitive primitive;
        bool ok = true;
        auto shape = item.find("shape");
        const std::string shapeName =
            shape != item.end() && shape->is_string() ? shape->get<std::string>() : "";
        if (shapeName == "box") {
            primitive.shape = LookShape::Box;
        } else if (shapeName == "cylinder") {
            primitive.shape = LookShape::Cylinder;
        } else if (shapeName == "sphere") {
            primitive.shape = LookShape::Sphere;
        } else {
            problems.push_back(fmt::format("{0}.shape: {1} is not one of box, cylinder, sphere", itemPath,
                                           shape == item.end() ? "missing" : shape->dump()));
            ok = false;
        }
        // ReadVector stands to the left of && so that it runs even when `ok` is already false.
        // Written the other way round, a bad shape would hide a bad size, and the data's author
        // would see the problems one at a time.
        ok = ReadVector(item, "size", itemPath, primitive.size, problems) && ok;
        ok = ReadVector(item, "offset", itemPath, primitive.offset, problems) && ok;
        ok = ReadVector(item, "rotation", itemPath, primitive.rotation, problems) && ok;
        // A malformed size was left at 1, 1, 1 and passes here, so it isn't reported twice. A
        // well-formed [1, 0, 2] is caught here, because its y extent is 0.
        if (primitive.size.x <= 0 || primitive.size.y <= 0 || primitive.size.z <= 0) {
            problems.push_back(fmt::format("{0}.size: every extent must be above 0", itemPath));
            ok = false;
        }
        auto color = item.find("color");
        if (color != item.end()) {
            if (!color->is_string() ||
                !Engine::Color::TryParseHex(color->get<std::string>().c_str(), primitive.color)) {
                problems.push_back(fmt::format("{0}.color: {1} is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"",
                                               itemPath, color->dump()));
                ok = false;
            }
        }
        if (auto glow = item.find("glow"); glow != item.end()) {
            if (glow->is_boolean()) {
                primitive.glow = glow->get<bool>();
            } else {
                problems.push_back(
                    fmt::format("{0}.glow: expected true or false, found {1}", itemPath, glow->dump()));
            }
        }
        if (ok) {
            look.primitives.push_back(primitive);
        }
    }
    return look;
}

void LookLibrary::Set(std::string prefabName, Look look) {
    Store().looks[std::move(prefabName)] = std::move(look);
}

// The pointer refers into the map. It stays valid while looks with other names are added, since
// std::map doesn't move its nodes; Set with the same name overwrites the look behind it, and Clear
// leaves it dangling.
const Look* LookLibrary::Find(std::string_view prefabName) {
    auto& looks = Store().looks;
    auto it = looks.find(prefabName);
    return it == looks.end() ? nullptr : &it->second;
}

const std::map<std::string, Look, std::less<>>& LookLibrary::All() {
    return Store().looks;
}

void LookLibrary::Clear() {
    Store().looks.clear();
}

}  // namespace Brisko::Content
