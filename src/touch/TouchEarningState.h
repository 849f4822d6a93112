#pragma once
// Whether a touch of the house earns by tapping or by holding.

namespace Brisko::Game::Logic::Touch {

// Tap: every tap earns. Hold: pressing and holding earns repeatedly (the hold-earning boost).
enum class TouchEarningState { Tap = 0, Hold = 1 };

}  // namespace Brisko::Game::Logic::Touch
