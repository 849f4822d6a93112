/*
 * Fills a theme from its data file and keeps one loaded copy per runtime.
 */
#include "content/Theme.h"

#include "content/CanvasDataReader.h"
#include "engine/runtime/Runtime.h"

namespace Brisko::Content {

namespace {

struct ThemeSlot {
    bool loaded = false;
    Theme theme;
};

}  // namespace

Theme Theme::Load(std::string_view file) {
    return ReadCanvasData<Theme>(file);
}

const Theme& Theme::Current() {
    ThemeSlot& slot = Engine::RuntimeLocal<ThemeSlot>();
    if (!slot.loaded) {
        slot.theme = Load();
        // Stays set from here on, so Current does not pick up later edits to the file.
        slot.loaded = true;
    }
    return slot.theme;
}

}  // namespace Brisko::Content
