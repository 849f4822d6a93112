#pragma once
// A level's progress for the level popup: its room, and how many of its five furnishings are in place.

namespace Brisko::Game::Logic::Levels {

class LevelItem;

struct LevelProgressInfo {
    LevelItem* roomObject = nullptr;
    int doneCount = 0;
    int totalCount = 0;
};

}  // namespace Brisko::Game::Logic::Levels
