#pragma once
// Builds boost objects from a configuration (a new grant) or from saved data (a loaded boost).

#include "economy/Boost.h"
#include "economy/BoostItemConfig.h"

#include <memory>

namespace Brisko::Game::Logic::Boosts {

class BoostFactory {
public:
    // A pet boost adds `petLevelBonusPercent` per pet. The shared Empty boost, with a logged error, for a
    // type outside the table.
    static std::shared_ptr<Boost> Create(std::shared_ptr<BoostInfo> data, float petLevelBonusPercent);
    // Not started, no end text.
    static std::shared_ptr<BoostInfo> GetBoostData(const BoostItemConfig& config);
};

}  // namespace Brisko::Game::Logic::Boosts
