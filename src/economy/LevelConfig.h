#pragma once
// One room level: its items (one of each kind) and the name shown in the level popup.

#include "economy/LevelItemData.h"

#include <string>
#include <vector>

namespace Brisko::Game::Logic::Levels {

struct LevelConfig {
    std::vector<LevelItemData> itemsList;
    std::string levelName;
};

}  // namespace Brisko::Game::Logic::Levels
