#pragma once
// Reinvestment's settings: the boost of the first reinvestment and the bonus per reinvestment.

#include "core/ConfigAccess.h"
#include "economy/BoostItemConfig.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Brisko::Game::Logic::Reinvestment {

class ReinvestmentSettings {
public:
    ReinvestmentSettings() = default;
    ReinvestmentSettings(std::shared_ptr<const Boosts::BoostItemConfig> reinvestmentBoost,
                         int32_t overallBonusPercent)
        : _reinvestmentBoost(std::move(reinvestmentBoost)), _overallBonusPercent(overallBonusPercent) {}

    // The boost granted on the first reinvestment; nullptr when the configuration names none.
    const Boosts::BoostItemConfig* ReinvestmentBoost() const { return _reinvestmentBoost.get(); }
    // The additional bonus in percent for each reinvestment.
    int32_t ReinvestOverallBonusPercent() const { return _overallBonusPercent; }

private:
    friend class Brisko::Content::ConfigReader;
    std::shared_ptr<const Boosts::BoostItemConfig> _reinvestmentBoost;
    int32_t _overallBonusPercent = 0;
};

}  // namespace Brisko::Game::Logic::Reinvestment
