#pragma once

#include "economy/LevelItemData.h"

#include <string>
#include <vector>

namespace Brisko::Game::Logic::Levels {

// One room level: its items (one of each kind) and the name shown in the level popup.
struct LevelConfig {
    std::vector<LevelItemData> itemsList;
    std::string levelName;
};

}  // namespace Brisko::Game::Logic::Levels
