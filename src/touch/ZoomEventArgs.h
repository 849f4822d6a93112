#pragma once
// One pinch step of the input service.

namespace Brisko::Game::Logic::Input {

// Positive when the fingers move apart, negative when they close.
struct ZoomEventArgs {
    float zoom = 0;
};

}  // namespace Brisko::Game::Logic::Input
