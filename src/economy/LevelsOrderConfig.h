#pragma once
// The room levels in order; level L is entry L - 1.

#include "economy/LevelConfig.h"
#include "engine/json/FieldTable.h"

#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Levels {

class LevelsOrderConfig {
public:
    static constexpr int NoneLevel = 0;
    static constexpr int FirstLevel = 1;

    LevelsOrderConfig() = default;
    explicit LevelsOrderConfig(std::vector<LevelConfig> levels) : _levels(std::move(levels)) {}

    const std::vector<LevelConfig>& Levels() const { return _levels; }
    int LastLevel() const { return static_cast<int>(_levels.size()); }

    // For 1 <= level <= LastLevel: index = level - 1 and true; otherwise index = -1 and false.
    bool TryGetLevelIndex(int level, int& index) const {
        if (level >= FirstLevel && level <= LastLevel()) {
            index = level - 1;
            return true;
        }
        index = -1;
        return false;
    }

    // The level's entry, or nullptr.
    const LevelConfig* GetLevel(int levelNumber) const {
        int index = -1;
        return TryGetLevelIndex(levelNumber, index) ? &_levels[static_cast<size_t>(index)] : nullptr;
    }

    // Levels are numbered by their place in the list; a level with a problem inside is kept as read.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("levels", &LevelsOrderConfig::_levels)
                                     .Required()
                                     .Problem("expected a list of levels")
                                     .EachEntry(&LevelsOrderConfig::CheckLevel));
    }

private:
    static bool CheckLevel(const std::vector<LevelConfig>& before, const LevelConfig& level,
                           const Engine::JsonScope& at);
    std::vector<LevelConfig> _levels;
};

}  // namespace Brisko::Game::Logic::Levels
