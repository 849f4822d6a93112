#pragma once
// The states of a room level card in the level popup.

#include <cstdint>

namespace Brisko::UI::Popups {

// Closed: a level not reached yet. Opened: a level passed. Selected: the current level.
enum class LevelCellState : std::int32_t { Closed = 0, Opened = 1, Selected = 2 };

}  // namespace Brisko::UI::Popups
