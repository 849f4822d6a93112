#pragma once
// Reads the UI's data files (theme, screen layouts) leniently through their field tables: every problem is
// logged as
//   ui/theme.json: palette.primary: "#FF7A" is not a colour "#RRGGBB" or "#RRGGBBAA"
// and the value keeps what it had (the authored defaults), so a bad file never stops the game.

#include "engine/json/JsonReader.h"

#include <string>
#include <string_view>

namespace Brisko::Content {

// How the UI's files word their problems.
inline constexpr Engine::JsonWording CanvasDataWording{
    .outside = "{value} is outside {min} .. {max}",
    .root = "(root)",
    .missingFile = "the file cannot be read; using the built-in values",
    .notJson = "not valid JSON; using the built-in values",
    .notObject = "expected an object; using the built-in values",
};

// The file's members over T's defaults; a missing or broken file gives the defaults (logged).
template <Engine::JsonObject T>
T ReadCanvasData(std::string_view file) {
    T out;
    Engine::JsonReader reader{std::string(file), CanvasDataWording};
    if (std::optional<Engine::Json> root = reader.ReadObjectFile(std::string(file))) {
        reader.Read(*root, out);
    }
    return out;
}

}  // namespace Brisko::Content
