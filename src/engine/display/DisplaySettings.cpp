#include "engine/display/DisplaySettings.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

void ReadInt(const nlohmann::json& object, const char* key, std::string_view file, std::string_view path,
             int min, int max, int& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
        Log::ErrorFormat("{0}: {1}{2}: {3} is not a whole number from {4} to {5}", file, path, key,
                         it->dump(), min, max);
        return;
    }
    out = it->get<int>();
}

}  // namespace

DisplaySettings DisplaySettings::Load(std::string_view file) {
    DisplaySettings settings;
    const auto text = Assets::ReadText(file);
    if (!text) {
        return settings;
    }
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        Log::ErrorFormat("{0}: not a JSON object; using the default window", file);
        return settings;
    }
    if (auto window = root.find("window"); window != root.end() && window->is_object()) {
        ReadInt(*window, "width", file, "window.", 64, 16384, settings.width);
        ReadInt(*window, "height", file, "window.", 64, 16384, settings.height);
    }
    ReadInt(root, "simulateNotch", file, "", 0, 4096, settings.simulateNotch);
    ReadInt(root, "gestureBar", file, "", 0, 4096, settings.gestureBar);
    return settings;
}

}  // namespace Engine
