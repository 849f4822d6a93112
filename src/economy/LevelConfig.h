#pragma once
// One room level: its items (one of each kind) and the name shown in the level popup.

#include "economy/LevelItemData.h"
#include "engine/json/FieldTable.h"

#include <string>
#include <vector>

namespace Brisko::Game::Logic::Levels {

struct LevelConfig {
    std::vector<LevelItemData> itemsList;
    std::string levelName;

    // An item with a problem is left out.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("levelName", &LevelConfig::levelName).Required(),
                                 Engine::JsonField("itemsList", &LevelConfig::itemsList)
                                     .Required()
                                     .Problem("expected a list of level items")
                                     .BadEntries(Engine::JsonBadEntries::LeaveOut));
    }
};

}  // namespace Brisko::Game::Logic::Levels
