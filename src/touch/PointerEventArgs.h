#pragma once
// A press, release or tap: always pointer 0, at a screen position in pixels.

#include "engine/base/Math.h"

namespace Brisko::Game::Logic::Input {

struct PointerEventArgs {
    int pointerId = 0;
    Engine::Vector2 position;
};

}  // namespace Brisko::Game::Logic::Input
