/*
 * Turns a screen value into text, as used in the navigator's log messages.
 */
#include "ui/views/Screen.h"

namespace Brisko::UI::Views {

std::string EnumName(Screen screen) {
    switch (screen) {
        case Screen::MainMenu:
            return "MainMenu";
        case Screen::Game:
            return "Game";
    }
    // Reached only by a value outside the enumerators: one cast from 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(screen));
}

}  // namespace Brisko::UI::Views
