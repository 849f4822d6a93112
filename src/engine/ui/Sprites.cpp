/*
 * Keeps named pictures for the current runtime in one map, where an entry holds finished pixels or
 * an icon description waiting to be drawn. Icon JSON goes through LoadIconsFromText, which checks
 * an icon's size, passes its shapes to ReadShape and hands the result to RegisterIcon, while
 * decoded PNGs go to Register. Get joins both paths: it rasterises a waiting description at the
 * first request and returns the kept image afterwards. Registering a name again replaces its
 * entry.
 */
#include "engine/ui/Sprites.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Redraw.h"
#include "engine/runtime/Runtime.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace Engine::UI::Sprites {

namespace {

// Register fills the image and leaves pending empty; RegisterIcon does the reverse until Get
// rasterises it.
struct Entry {
    std::shared_ptr<const Engine::Image> image;
    std::optional<IconDescription> pending;  // rasterised on first use
};

struct State {
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, Entry, std::less<>> entries;
    std::set<std::string, std::less<>> reportedMissing;
};

State& GetState() {
    return RuntimeLocal<State>();
}

// A missing key counts as success and leaves `out` at its default; a key that is present but
// unreadable is logged and returns false.
bool ReadColor(const nlohmann::json& node, const char* key, Color& out, const std::string& where,
               std::string_view file) {
    if (!node.contains(key)) {
        return true;
    }
    const auto& value = node[key];
    if (!value.is_string() || !Color::TryParseHex(value.get<std::string>().c_str(), out)) {
        Log::ErrorFormat("{0}: {1}.{2}: {3} is not a colour like \"#RRGGBB\"", file, where, key,
                         value.dump());
        return false;
    }
    return true;
}

std::optional<IconShape> ReadShape(const nlohmann::json& node, const std::string& where,
                                   std::string_view file) {
    static const std::pair<const char*, IconShape::Kind> kinds[] = {
        {"circle", IconShape::Kind::Circle},   {"rect", IconShape::Kind::Rect},
        {"polygon", IconShape::Kind::Polygon}, {"star", IconShape::Kind::Star},
        {"line", IconShape::Kind::Line},       {"arc", IconShape::Kind::Arc},
        {"gear", IconShape::Kind::Gear},
    };
    if (!node.is_object()) {
        Log::ErrorFormat("{0}: {1}: a shape must be an object", file, where);
        return std::nullopt;
    }
    IconShape shape;
    const char* found = nullptr;
    // The order of the table decides when a shape names several kinds: one with both "circle" and
    // "rect" becomes a circle.
    for (const auto& [key, kind] : kinds) {
        if (node.contains(key)) {
            found = key;
            shape.kind = kind;
            break;
        }
    }
    if (found == nullptr) {
        Log::ErrorFormat("{0}: {1}: no shape kind (circle, rect, polygon, star, line, arc or gear)", file,
                         where);
        return std::nullopt;
    }
    const auto& values = node[found];
    if (!values.is_array()) {
        Log::ErrorFormat("{0}: {1}.{2}: expected an array of numbers", file, where, found);
        return std::nullopt;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i].is_number()) {
            Log::ErrorFormat("{0}: {1}.{2}[{3}]: {4} is not a number", file, where, found, i,
                             values[i].dump());
            return std::nullopt;
        }
        shape.values.push_back(values[i].get<float>());
    }
    // Runs after the kind and the values are both set, as the check takes the whole shape.
    if (!IconRasterizer::IsValid(shape)) {
        Log::ErrorFormat("{0}: {1}.{2}: too few values ({3})", file, where, found, shape.values.size());
        return std::nullopt;
    }
    // One bad colour rejects the whole shape. A bad fill ends the test, so the stroke is then not
    // looked at.
    if (!ReadColor(node, "fill", shape.fill, where, file) ||
        !ReadColor(node, "stroke", shape.stroke, where, file)) {
        return std::nullopt;
    }
    if (node.contains("width")) {
        if (!node["width"].is_number()) {
            Log::ErrorFormat("{0}: {1}.width: {2} is not a number", file, where, node["width"].dump());
            return std::nullopt;
        }
        shape.strokeWidth = node["width"].get<float>();
    }
    shape.erase = node.value("erase", false);
    return shape;
}

}  // namespace

void Register(std::string name, std::shared_ptr<const Engine::Image> image) {
    if (name.empty() || !image || image->Empty()) {
        Log::ErrorFormat("Sprite \"{0}\" not registered: it has no pixels", name);
        return;
    }
    // Assigning through operator[] overwrites an earlier entry, including an icon description
    // still waiting.
    GetState().entries[std::move(name)] = Entry{std::move(image), std::nullopt};
    // Images that asked for it before find it at their next draw.
    Redraw::Changed(Redraw::Ui);
}

void RegisterIcon(IconDescription icon) {
    if (icon.name.empty()) {
        Log::Error("An icon without a name was not registered");
        return;
    }
    // The key needs its own copy, because the description, with its name, is moved into the entry
    // on the next line.
    std::string name = icon.name;
    GetState().entries[std::move(name)] = Entry{nullptr, std::move(icon)};
}

bool Has(std::string_view name) {
    const auto& entries = GetState().entries;
    return entries.find(name) != entries.end();
}

std::shared_ptr<const Engine::Image> Get(std::string_view name) {
    // An empty name means no picture is wanted, so it returns without a warning.
    if (name.empty()) {
        return nullptr;
    }
    State& state = GetState();
    auto it = state.entries.find(name);
    if (it == state.entries.end()) {
        // insert reports true just the first time a name is added, which limits the warning to
        // once per name even when a widget asks each frame.
        if (state.reportedMissing.insert(std::string(name)).second) {
            Log::WarningFormat("Sprite \"{0}\" is not registered; drawing without it", name);
        }
        return nullptr;
    }
    if (!it->second.image && it->second.pending) {
        it->second.image = IconRasterizer::Rasterize(*it->second.pending);
        // The description is dropped whatever the rasteriser returned, so one registration is
        // rasterised at most once.
        it->second.pending.reset();
    }
    return it->second.image;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Names come out sorted, since the map is ordered, and include icons not rasterised yet.
    for (const auto& [name, entry] : GetState().entries) {
        names.push_back(name);
    }
    return names;
}

int LoadIconsFromText(std::string_view json, std::string_view nameForLog) {
    // The false argument turns off parse exceptions; broken text comes back as a discarded value,
    // tested next.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        Log::ErrorFormat("{0}: not valid JSON; no icons loaded", nameForLog);
        return 0;
    }
    if (!root.is_object() || !root.contains("icons") || !root["icons"].is_object()) {
        Log::ErrorFormat("{0}: icons: expected an object of icons", nameForLog);
        return 0;
    }
    int added = 0;
    for (const auto& [name, node] : root["icons"].items()) {
        const std::string where = "icons." + name;
        if (!node.is_object()) {
            Log::ErrorFormat("{0}: {1}: an icon must be an object", nameForLog, where);
            continue;
        }
        IconDescription icon;
        icon.name = name;
        // Without a size the icon is 64 by 64 pixels. One integer sets both sides, and a pair such
        // as [128, 64] sets width, then height.
        const auto& size = node.contains("size") ? node["size"] : nlohmann::json(64);
        if (size.is_number_integer() && size.get<int>() > 0 && size.get<int>() <= 1024) {
            icon.width = icon.height = size.get<int>();
        } else if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
                   size[1].is_number_integer() && size[0].get<int>() > 0 && size[1].get<int>() > 0 &&
                   size[0].get<int>() <= 1024 && size[1].get<int>() <= 1024) {
            icon.width = size[0].get<int>();
            icon.height = size[1].get<int>();
        } else {
            Log::ErrorFormat("{0}: {1}.size: {2} is not a size from 1 to 1024", nameForLog, where,
                             size.dump());
            continue;
        }
        if (!node.contains("shapes") || !node["shapes"].is_array()) {
            Log::ErrorFormat("{0}: {1}.shapes: expected an array of shapes", nameForLog, where);
            continue;
        }
        const auto& shapes = node["shapes"];
        for (size_t i = 0; i < shapes.size(); ++i) {
            // A shape that fails is left out after ReadShape logs it, and the icon is still
            // registered with the shapes that remain. The index in the path, as in
            // icons.coin.shapes[1], points the log at the bad one.
            if (auto shape = ReadShape(shapes[i], where + ".shapes[" + std::to_string(i) + "]", nameForLog)) {
                icon.shapes.push_back(std::move(*shape));
            }
        }
        RegisterIcon(std::move(icon));
        // Counts registrations, so an icon that replaced an earlier one of the same name counts
        // too.
        ++added;
    }
    return added;
}

int LoadIcons(std::string_view assetPath) {
    const auto text = Assets::ReadText(assetPath);
    if (!text) {
        Log::ErrorFormat("{0}: cannot be read; no icons loaded", assetPath);
        return 0;
    }
    return LoadIconsFromText(*text, assetPath);
}

bool LoadPng(std::string name, std::string_view assetPath) {
    auto image = Engine::Image::Load(assetPath);
    // Returning before Register leaves a picture already held under this name in place.
    if (!image) {
        Log::ErrorFormat("Sprite \"{0}\": {1} cannot be decoded", name, assetPath);
        return false;
    }
    Register(std::move(name), std::move(image));
    return true;
}

}  // namespace Engine::UI::Sprites
