#pragma once
// Reads the UI's data files (theme, screen layouts) leniently: every problem is logged as
//   ui/theme.json: palette.primary: "#FF7A" is not a colour "#RRGGBB" or "#RRGGBBAA"
// and the value keeps what it had (the authored defaults), so a bad file never stops the game.

#include "engine/base/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Content {

class CanvasDataReader {
public:
    explicit CanvasDataReader(std::string file) : _file(std::move(file)) {}

    // The file's root object; nullopt (logged) when it is missing, not JSON or not an object.
    std::optional<nlohmann::json> ReadRoot();

    // Absent members leave `out` as it is; a wrong one is logged and leaves it too.
    void ReadColor(const nlohmann::json& object, const char* key, const std::string& path,
                   Engine::Color& out);
    void ReadNumber(const nlohmann::json& object, const char* key, const std::string& path, float& out,
                    float min = -1e6f, float max = 1e6f);
    void ReadBool(const nlohmann::json& object, const char* key, const std::string& path, bool& out);
    void ReadText(const nlohmann::json& object, const char* key, const std::string& path, std::string& out);
    void ReadVector2(const nlohmann::json& object, const char* key, const std::string& path,
                     Engine::Vector2& out);
    // The member when it is an object; nullptr when absent (no log) or not an object (logged).
    const nlohmann::json* Object(const nlohmann::json& object, const char* key, const std::string& path);

    void Problem(const std::string& path, const std::string& problem) const;
    int Problems() const { return _problems; }
    const std::string& File() const { return _file; }

private:
    std::string _file;
    mutable int _problems = 0;
};

// "a.b" for a member b below the path a (just "b" at the root).
std::string CanvasDataPath(const std::string& path, std::string_view key);

}  // namespace Brisko::Content
