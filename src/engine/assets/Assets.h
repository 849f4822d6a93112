#pragma once
// Read-only game assets (data files, fonts, sounds) by relative path, e.g. "config/global.json".
// On desktop they live below the data folder; a phone build installs a reader over the package
// (SDL_RWops), so no game code opens asset files directly.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Assets {
public:
    using Reader = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view relativePath)>;

    // The folder that relative paths start from (default: the build's data/ folder).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Replaces the file reader (nullptr restores reading below Root()).
    static void SetReader(Reader reader);

    // Paths that are absolute or climb out of the root ("..") are refused with a logged error.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relativePath);
    static std::optional<std::string> ReadText(std::string_view relativePath);
};

}  // namespace Engine
