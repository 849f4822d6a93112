#pragma once
// Named rendering layers (the authored scenes use the editor's standard set).

#include <string_view>

namespace Engine::Layers {

constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;

// -1 for an unknown name.
inline int NameToLayer(std::string_view name) {
    if (name == "Default") {
        return Default;
    }
    if (name == "Ignore Raycast") {
        return IgnoreRaycast;
    }
    if (name == "UI") {
        return UI;
    }
    return -1;
}

}  // namespace Engine::Layers
