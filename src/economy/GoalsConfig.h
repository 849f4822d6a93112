#pragma once
// The authored milestones (data/config/goals.json): what each counts, the number to reach and its reward.

#include "economy/BoostItemConfig.h"
#include "engine/base/EnumNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brisko::Game::Logic::Goals {

// What a goal counts, each read from the records that already keep it.
enum class GoalMetric : std::int32_t {
    Taps = 0,              // taps in all games
    Coins = 1,             // tap coins held
    Furnishings = 2,       // furnishing levels bought (beds, lamps, posters, shelves, workplaces)
    InvestmentLevels = 3,  // investment levels owned
    Reinvestments = 4,
    DronesCaught = 5,  // packages opened
};

constexpr auto EnumNamesOf(GoalMetric) {
    return Engine::MakeEnumNames<GoalMetric>("GoalMetric",
                                             {{GoalMetric::Taps, "Taps"},
                                              {GoalMetric::Coins, "Coins"},
                                              {GoalMetric::Furnishings, "Furnishings"},
                                              {GoalMetric::InvestmentLevels, "InvestmentLevels"},
                                              {GoalMetric::Reinvestments, "Reinvestments"},
                                              {GoalMetric::DronesCaught, "DronesCaught"}});
}

struct GoalConfig {
    // The stable identity kept in the saved claims.
    std::string id;
    std::string title;
    GoalMetric metric = GoalMetric::Taps;
    std::int64_t target = 1;
    // The reward: tap coins, a boost, or both.
    std::int64_t rewardCoins = 0;
    std::shared_ptr<const Boosts::BoostItemConfig> rewardBoost;
};

struct GoalsConfig {
    std::vector<GoalConfig> goals;
};

}  // namespace Brisko::Game::Logic::Goals
