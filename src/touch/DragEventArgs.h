#pragma once

#include "engine/base/Math.h"

namespace Brisko::Game::Logic::Input {

// One drag step: the pixels moved and the position before the move.
struct DragEventArgs {
    Engine::Vector2 delta;
    Engine::Vector2 position;
};

}  // namespace Brisko::Game::Logic::Input
