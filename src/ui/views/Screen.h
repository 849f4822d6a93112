#pragma once
// The game's full screens.

#include <cstdint>
#include <string>

namespace Brisko::UI::Views {

enum class Screen : std::int32_t { MainMenu = 0, Game = 1 };

// The value's name ("MainMenu"), or its number for a value without one.
std::string EnumName(Screen screen);

}  // namespace Brisko::UI::Views
