#pragma once
// The configuration of the running game, as GameCore holds it. Controllers that can be used before or
// without GameCore (tools, a bare test runtime) get an empty configuration instead, with one logged error.

#include "core/GlobalConfig.h"

namespace Brisko::Game::Logic {

const Core::GlobalConfig& CurrentGlobalConfig();

}  // namespace Brisko::Game::Logic
