#pragma once

namespace Brisko::Game::Logic::Levels {

class LevelItem;

// A level's progress for the level popup: its room, and how many of its five furnishings are in place.
struct LevelProgressInfo {
    LevelItem* roomObject = nullptr;
    int doneCount = 0;
    int totalCount = 0;
};

}  // namespace Brisko::Game::Logic::Levels
