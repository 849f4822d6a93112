/*
 * Loads the desktop window's settings by letting the JSON reader write over a struct that already
 * holds the defaults.
 */
#include "engine/display/DisplaySettings.h"

#include "engine/json/JsonReader.h"

namespace Engine {

DisplaySettings DisplaySettings::Load(std::string_view file) {
    DisplaySettings settings;
    JsonReader reader(std::string(file), {.ranged = "{value} is not {expected} from {min} to {max}",
                                          .missingFile = "",
                                          .notJson = "not a JSON object; using the default window",
                                          .notObject = "not a JSON object; using the default window"});
    // When no object comes back, the defaults are returned as they stand.
    if (std::optional<Json> root = reader.ReadObjectFile(std::string(file))) {
        reader.Read(*root, settings);
    }
    return settings;
}

}  // namespace Engine
