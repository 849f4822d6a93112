#include "economy/LevelsOrderConfig.h"

#include <fmt/format.h>

#include <algorithm>

namespace Brisko::Game::Logic::Levels {

// The progression finds an item by kind and level (the n-th of its kind), so each level needs exactly one
// item of every kind; and rooms after the first come free with their level.
bool LevelsOrderConfig::CheckLevel(const std::vector<LevelConfig>& before, const LevelConfig& level,
                                   const Engine::JsonScope& at) {
    const Engine::JsonScope items = at.Member("itemsList");
    for (const auto& [kind, name] : Engine::NamesOf<LevelItemType>().values) {
        const auto count =
            std::count_if(level.itemsList.begin(), level.itemsList.end(),
                          [kind = kind](const LevelItemData& item) { return item.Type() == kind; });
        if (count != 1) {
            items.Error(fmt::format("has {0} items of kind {1}; every level needs exactly one", count, name));
        }
    }
    const size_t number = before.size() + 1;
    if (number > 1) {
        for (const LevelItemData& item : level.itemsList) {
            if (item.Type() == LevelItemType::Room && !item.Price().AmountText().empty() &&
                item.Price().Amount() != Engine::Decimal()) {
                items.Error(
                    fmt::format("the room of level {0} must cost 0 (it comes with the level)", number));
            }
        }
    }
    // A level is kept as read: levels are numbered by their place in the list.
    return true;
}

}  // namespace Brisko::Game::Logic::Levels
