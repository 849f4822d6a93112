/*
 * Loads the main menu's texts and boxes from a data file on top of the defaults in MainMenuLayout.
 * Load reads the root once and then passes each top-level entry to ReadText or ReadBox, which go
 * through the same reader.
 */
#include "content/MainMenuLayout.h"

namespace Brisko::Content {

namespace {

void ReadBox(CanvasDataReader& reader, const nlohmann::json& root, const char* key, CanvasBox& box) {
    if (const nlohmann::json* object = reader.Object(root, key, "")) {
        box.Read(reader, *object, key);
    }
}

// The text and the box's members sit side by side in one object, so both reads get the same
// `object`. Without that object the element keeps its defaults.
void ReadText(CanvasDataReader& reader, const nlohmann::json& root, const char* key,
              MainMenuTextElement& element) {
    if (const nlohmann::json* object = reader.Object(root, key, "")) {
        reader.ReadText(*object, "text", key, element.text);
        element.box.Read(reader, *object, key);
    }
}

}  // namespace

MainMenuLayout MainMenuLayout::Load(std::string_view file) {
    MainMenuLayout layout;
    CanvasDataReader reader{std::string(file)};
    const std::optional<nlohmann::json> root = reader.ReadRoot();
    // Without a readable root the layout goes back with all its defaults, so the caller still gets
    // a complete menu.
    if (!root) {
        return layout;
    }
    ReadText(reader, *root, "title", layout.title);
    ReadText(reader, *root, "tagline", layout.tagline);
    ReadText(reader, *root, "startButton", layout.startButton);
    ReadText(reader, *root, "footnote", layout.footnote);
    ReadText(reader, *root, "version", layout.version);
    ReadBox(reader, *root, "notice", layout.notice);
    ReadBox(reader, *root, "loginPanel", layout.loginPanel);
    ReadBox(reader, *root, "loginHint", layout.loginHint);
    ReadBox(reader, *root, "loginForm", layout.loginForm);
    return layout;
}

}  // namespace Brisko::Content
