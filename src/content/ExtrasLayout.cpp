/*
 * Reads the extras layout over its built-in defaults and loads the same file's icons.
 */
#include "content/ExtrasLayout.h"

#include "engine/json/JsonReader.h"
#include "engine/ui/Sprites.h"

namespace Brisko::Content {

ExtrasLayout ExtrasLayout::Load(std::string_view file) {
    ExtrasLayout layout;
    Engine::JsonReader reader{std::string(file)};
    if (std::optional<Engine::Json> root = reader.ReadObjectFile(std::string(file))) {
        reader.Read(*root, layout);
    }
    return layout;
}

void ExtrasLayout::EnsureIcons() {
    // This one sprite stands for the whole set: once it exists, nothing is loaded.
    if (!Engine::UI::Sprites::Has("settings")) {
        Engine::UI::Sprites::LoadIcons(File);
    }
}

}  // namespace Brisko::Content
