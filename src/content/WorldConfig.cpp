/*
 * Reads the layout of the game world from JSON over built-in values, so a damaged or partial file
 * still gives a full configuration. Load starts from Defaults, reads the text and passes both to
 * Apply, which overwrites one member at a time through a Reader. Faults do not stop the reading:
 * they gather in one list, each with the file and the path of the member, and Load logs them at
 * the end.
 */
#include "content/WorldConfig.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace Brisko::Content {

namespace {

using Json = nlohmann::json;

// At the top level the path is empty and the key stands alone; below it they are joined, as in
// "anchors.Beds".
std::string Join(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{0}.{1}", path, key);
}

// Each reader leaves `out` as it was when the member is missing or faulty (a fault is added to problems).
struct Reader {
    // The JSON object, the file name and the problem list are only borrowed and must outlive the
    // reader. The path is its own string, since nested paths are put together on the fly.
    const Json& obj;
    std::string path;
    std::string_view file;
    std::vector<std::string>& problems;

    // Null means the member is absent. A member written as JSON null is present, so the readers
    // below report it as a fault.
    const Json* Member(std::string_view key) const {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    void Problem(std::string_view key, std::string_view what) const {
        problems.push_back(fmt::format("{0}: {1}: {2}", file, Join(path, key), what));
    }
    void Float(std::string_view key, float& out, float min = -1e30f) const {
        const Json* v = Member(key);
        if (v == nullptr) {
            return;
        }
        // The minimum itself is allowed, and whole numbers pass as well as fractions.
        if (!v->is_number() || v->get<float>() < min) {
            Problem(key, fmt::format("expected a number of at least {0}, found {1}", min, v->dump()));
            return;
        }
        out = v->get<float>();
    }
    void Bool(std::string_view key, bool& out) const {
        const Json* v = Member(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_boolean()) {
            Problem(key, fmt::format("expected true or false, found {0}", v->dump()));
            return;
        }
        out = v->get<bool>();
    }
    void Vector(std::string_view key, Engine::Vector3& out) const {
        const Json* v = Member(key);
        if (v == nullptr) {
            return;
        }
        // The size is checked before the elements are touched, and nothing is copied until all
        // three are numbers: [1, 2] or [1, "2", 3] leaves the whole vector as it was.
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            !(*v)[2].is_number()) {
            Problem(key, fmt::format("expected three numbers [x, y, z], found {0}", v->dump()));
            return;
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
    void Colour(std::string_view key, Engine::Color& out) const {
        const Json* v = Member(key);
        if (v == nullptr) {
            return;
        }
        // Parsed into a local first, so that a failed parse cannot leave `out` half changed.
        Engine::Color parsed;
        if (!v->is_string() || !Engine::Color::TryParseHex(v->get<std::string>().c_str(), parsed)) {
            Problem(key, fmt::format("{0} is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v->dump()));
            return;
        }
        out = parsed;
    }
    void Placement(WorldPlacement& out) const {
        Vector("position", out.position);
        Vector("rotation", out.rotation);
    }
    // Faults in the child land in the same problem list, under the longer path.
    Reader Sub(const Json& child, std::string childPath) const {
        return {child, std::move(childPath), file, problems};
    }
};

}  // namespace

// The room reaches 3 units from its centre, so Posters at z -2.85 and Shelfs at x -2.75 sit just
// inside the back walls. Apply does not shift these spots when the file changes roomSize. Files
// must use the names exactly as spelled here, because another spelling adds a new anchor instead
// of moving this one.
WorldConfig WorldConfig::Defaults() {
    WorldConfig c;
    // The shipped room is 6 x 6 with its back walls north (-z) and west (-x); every kind has its spot.
    c.anchors = {
        {"Rooms", {{0, 0, 0}, {}}},
        {"Workplaces", {{-1.4f, 0, -2.0f}, {}}},
        {"Beds", {{1.5f, 0, -1.6f}, {}}},
        {"Lamps", {{-2.4f, 0, 2.2f}, {}}},
        {"Shelfs", {{-2.75f, 0, -0.6f}, {0, 90, 0}}},
        {"Posters", {{0.4f, 1.8f, -2.85f}, {}}},
        {"Characters", {{-1.4f, 0, -1.2f}, {0, 180, 0}}},
        {"Pets", {{0.6f, 0, 0.6f}, {0, 200, 0}}},
        {"EffectsPivot", {{0, 1.5f, 0}, {}}},
        {"TapCoinsPivot", {{0, 2.5f, 0}, {}}},
        {"AudioSource", {{0, 1, 0}, {}}},
    };
    return c;
}

WorldConfig WorldConfig::Load(std::string_view file) {
    WorldConfig config = Defaults();
    std::optional<std::string> text = Engine::Assets::ReadText(file);
    if (!text) {
        Engine::Log::ErrorFormat("{0}: the file cannot be read; the built-in world layout is used", file);
        return config;
    }
    std::vector<std::string> problems;
    Apply(*text, file, config, problems);
    for (const std::string& problem : problems) {
        Engine::Log::Error(problem);
    }
    return config;
}

void WorldConfig::Apply(const std::string& jsonText, std::string_view file, WorldConfig& config,
                        std::vector<std::string>& problems) {
    // The last argument turns exceptions off: bad syntax gives a discarded value, which the next
    // line reports while the config stays untouched.
    const Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problems.push_back(fmt::format("{0}: the file is not a JSON object", file));
        return;
    }
    const Reader r{json, "", file, problems};
    r.Vector("roomSize", config.roomSize);
    r.Float("wallThickness", config.wallThickness, 0);
    r.Float("floorThickness", config.floorThickness, 0);
    r.Float("floorTriggerHeight", config.floorTriggerHeight, 0.01f);
    r.Float("sidePointInset", config.sidePointInset, 0);
    r.Vector("cameraRootPosition", config.cameraRootPosition);
    r.Vector("focusPoint", config.focusPoint);
    r.Float("cameraZoom", config.cameraZoom);
    r.Float("fieldOfView", config.fieldOfView, 1);
    r.Float("nearClip", config.nearClip, 0.001f);
    r.Float("farClip", config.farClip, 0.01f);
    r.Colour("background", config.background);
    r.Vector("houseHolderRotation", config.houseHolderRotation);
    r.Vector("lightRotation", config.lightRotation);
    r.Colour("lightColor", config.lightColor);
    r.Float("lightIntensity", config.lightIntensity, 0);
    r.Colour("ambient", config.ambient);
    r.Float("viewCoveredTop", config.view.coveredTop, 0);
    r.Float("viewCoveredBottom", config.view.coveredBottom, 0);
    r.Float("viewMargin", config.view.margin, 0.1f);
    r.Colour("skyTop", config.view.skyTop);
    r.Colour("skyBottom", config.view.skyBottom);
    // Goes through a float to use the same checked reader. The cap comes before the cast, as a
    // float too large for an int has no defined result. A value of 7.9 becomes 7 and 1000 becomes
    // 64 without a report, while 0 is reported and the old count stays.
    float bands = static_cast<float>(config.view.skyBands);
    r.Float("skyBands", bands, 1);
    config.view.skyBands = static_cast<int>(std::min(bands, 64.0f));
    float stars = static_cast<float>(config.view.stars);
    r.Float("stars", stars, 0);
    config.view.stars = static_cast<int>(std::min(stars, 400.0f));
    r.Colour("starColor", config.view.starColor);
    r.Float("starSize", config.view.starSize, 0);
    r.Bool("showShell", config.showShell);
    r.Colour("shellFloorColor", config.shellFloorColor);
    r.Colour("shellWallColor", config.shellWallColor);
    // Checked once both are read, since a file that sets only one of them can clash with the
    // other's default. A nearClip of 5 with a farClip of 2 ends with farClip at 105.
    if (config.farClip <= config.nearClip) {
        problems.push_back(fmt::format("{0}: farClip: must lie beyond nearClip", file));
        config.farClip = config.nearClip + 100;
    }

    if (const Json* anchors = r.Member("anchors")) {
        if (!anchors->is_object()) {
            r.Problem("anchors", "expected an object of anchor name to {position, rotation}");
        } else {
            for (const auto& [name, value] : anchors->items()) {
                const std::string path = Join("anchors", name);
                if (!value.is_object()) {
                    problems.push_back(fmt::format("{0}: {1}: expected {{position, rotation}}", file, path));
                    continue;
                }
                // Looks the anchor up or creates it. A known one keeps what the file leaves out,
                // so giving Beds only a rotation keeps its position. This comes after the object
                // check, so a faulty entry adds no anchor.
                WorldPlacement& placement = config.anchors[name];
                r.Sub(value, path).Placement(placement);
            }
        }
    }
    if (const Json* decor = r.Member("decor")) {
        if (!decor->is_array()) {
            r.Problem("decor", "expected a list of decorations");
            // Leaving here skips nothing else, because decor is the last member read; a section
            // added below would be lost.
            return;
        }
        for (size_t i = 0; i < decor->size(); ++i) {
            const Json& item = (*decor)[i];
            // The index counts entries in the file. Skipped entries make it differ from the place
            // in config.decor.
            const std::string path = fmt::format("decor[{0}]", i);
            // The order matters: indexing a constant JSON object by a missing key is undefined, so
            // `contains` has to come first.
            if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
                problems.push_back(fmt::format("{0}: {1}: expected an object with a \"name\"", file, path));
                continue;
            }
            WorldDecor d;
            d.name = item["name"].get<std::string>();
            if (item.contains("parent")) {
                if (item["parent"].is_string()) {
                    d.parent = item["parent"].get<std::string>();
                } else {
                    // A faulty parent is only reported; the decoration is still added with its
                    // default parent.
                    problems.push_back(
                        fmt::format("{0}: {1}.parent: expected the name of an object", file, path));
                }
            }
            r.Sub(item, path).Placement(d.placement);
            if (item.contains("look")) {
                // Look problems come back without the file name, so they gather in a list of their
                // own and get it as a prefix here.
                std::vector<std::string> lookProblems;
                d.look = ParseLook(item["look"], path + ".look", lookProblems);
                for (std::string& p : lookProblems) {
                    problems.push_back(fmt::format("{0}: {1}", file, p));
                }
            }
            // Appends to what the config already holds, so applying a second text adds
            // decorations, whereas anchors of the same name are overwritten.
            config.decor.push_back(std::move(d));
        }
    }
}

}  // namespace Brisko::Content
