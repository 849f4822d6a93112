#pragma once
// The game's two scenes by build index.

namespace Brisko::Game::Logic::Core {

// The scenes' build indices; the application opens Boot first.
enum class Scene { Boot = 0, Main = 1 };

}  // namespace Brisko::Game::Logic::Core
