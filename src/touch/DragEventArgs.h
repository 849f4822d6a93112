#pragma once
// One drag step: the pixels moved and the position before the move.

#include "engine/base/Math.h"

namespace Brisko::Game::Logic::Input {

struct DragEventArgs {
    Engine::Vector2 delta;
    Engine::Vector2 position;
};

}  // namespace Brisko::Game::Logic::Input
