#pragma once
// The states of a buy-or-switch list cell.

#include <cstdint>

namespace Brisko::UI::Cells {

// Buy: not owned yet, the button pays the price. Switch: owned, the button puts it in use. Selected: in use.
enum class BuySwitchCellState : std::int32_t { Buy = 0, Switch = 1, Selected = 2 };

}  // namespace Brisko::UI::Cells
