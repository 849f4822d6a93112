#pragma once
// Where the game's writable files go (preference store, device key, logs, caches).

#include <filesystem>
#include <string_view>

namespace Engine {

class DataPaths {
public:
    // $XDG_DATA_HOME/<app> when that variable holds an absolute path, else ~/.local/share/<app>; created with
    // mode 0700. The SDL backend may use SDL_GetPrefPath instead. A folder that cannot be created is logged
    // and still returned (the preference store then works in memory).
    static std::filesystem::path UserDataDir(std::string_view app = "brisko");
};

}  // namespace Engine
