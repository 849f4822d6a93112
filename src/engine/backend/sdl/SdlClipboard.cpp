#include "engine/backend/sdl/SdlClipboard.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace Engine {

std::string SdlClipboard::GetText() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    SDL_free(text);
    return result;
}

void SdlClipboard::SetText(std::string_view text) {
    // SDL wants a terminated string; a NUL inside the text would cut it short, so it ends there on purpose.
    const std::string copy(text.substr(0, text.find('\0')));
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::WarningFormat("Clipboard: unable to set the text ({0})", SDL_GetError());
    }
}

}  // namespace Engine
