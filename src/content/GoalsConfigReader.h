#pragma once
// Reads the goals (data/config/goals.json): a list of {id, title, metric, target, reward}, the reward
// {"coins": N} and/or {"boost": type, "hours": H, "name": text}. A goal with a problem is left out (logged);
// a second goal with the same id too.

#include "economy/GoalsConfig.h"

#include <string_view>

namespace Brisko::Content {

class GoalsConfigReader {
public:
    static constexpr std::string_view File = "config/goals.json";

    static Game::Logic::Goals::GoalsConfig Load(std::string_view file = File);
};

}  // namespace Brisko::Content
