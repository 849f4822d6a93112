#include "content/WorldConfig.h"

#include "engine/json/JsonReader.h"

namespace Brisko::Content {

namespace {

// How the world file words its problems.
constexpr Engine::JsonWording Wording{
    .ranged = "expected {expected} of at least {min}, found {value}",
    .missingFile = "the file cannot be read; the built-in world layout is used",
    .notJson = "the file is not a JSON object",
    .notObject = "the file is not a JSON object"};

}  // namespace

// Each anchor given is read over the built-in one of its name; untouched anchors stay.
struct WorldAnchorsJson {
    static constexpr bool Compound = true;
    static std::string Expected(const Engine::Json&) { return "an object"; }
    static bool Read(const Engine::Json& value, std::map<std::string, WorldPlacement, std::less<>>& out,
                     const Engine::JsonScope& at) {
        if (!value.is_object()) {
            return false;
        }
        for (const auto& [name, placement] : value.items()) {
            const Engine::JsonScope anchor = at.Member(name);
            if (!placement.is_object()) {
                anchor.Error("expected {position, rotation}");
                continue;
            }
            at.Reader().ReadMembers(placement, anchor, out[name]);
        }
        return true;
    }
};

struct WorldDecorJson {
    static constexpr bool Compound = true;
    static std::string Expected(const Engine::Json&) { return "a list"; }
    static bool Read(const Engine::Json& value, std::vector<WorldDecor>& out, const Engine::JsonScope& at) {
        if (!value.is_array()) {
            return false;
        }
        for (size_t i = 0; i < value.size(); ++i) {
            const Engine::Json& item = value[i];
            if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
                at.Entry(i).Error("expected an object with a \"name\"");
                continue;
            }
            WorldDecor decor;
            at.Reader().ReadMembers(item, at.Entry(i), decor);
            out.push_back(std::move(decor));
        }
        return true;
    }
};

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
    Engine::JsonReader reader(std::string(file), Wording);
    if (std::optional<Engine::Json> root = reader.ReadObjectFile(std::string(file))) {
        reader.Read(*root, config);
    }
    return config;
}

void WorldConfig::Apply(const std::string& jsonText, std::string_view file, WorldConfig& config,
                        std::vector<std::string>& problems) {
    Engine::JsonReader reader(std::string(file), Wording);
    if (std::optional<Engine::Json> root = reader.ParseObject(jsonText)) {
        reader.Read(*root, config);
    }
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
}

}  // namespace Brisko::Content
