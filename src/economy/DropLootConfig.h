#pragma once
// Drones and what their packages hold.

#include "core/ConfigAccess.h"
#include "economy/BoostItemConfig.h"
#include "economy/DroneSettings.h"

#include <cstdint>
#include <memory>

namespace Brisko::Game::Logic::DropLoot {

class DropLootConfig {
public:
    const DropLoot::DroneSettings& DroneSettings() const { return _droneSettings; }
    // The weight of a package of coins (drones once brought gems; the names of this outcome stay).
    float GemsProbWeight() const { return _gemsLootProbWeight; }
    float InvestmentsX30ProbWeight() const { return _investmentsX30LootProbWeight; }
    float InvestmentsX600ProbWeight() const { return _investemtnsX600ProbWeight; }
    // A package holds the coins the investments pay (before boosts) in a number of seconds drawn from this
    // range, and at least MinPackageCoins.
    float MinPackageSeconds() const { return _minPackageSeconds; }
    float MaxPackageSeconds() const { return _maxPackageSeconds; }
    int32_t MinPackageCoins() const { return _minPackageCoins; }
    // Packages allowed per window.
    int32_t GemDropsLimit() const { return _gemDropsLimit; }
    // The boosts below are nullptr when the configuration names none.
    const Boosts::BoostItemConfig* GemsOverLimitBoost() const { return _gemsOverLimitBoost.get(); }
    const Boosts::BoostItemConfig* InvestmentsX600Boost() const { return _x600Boost.get(); }
    const Boosts::BoostItemConfig* InvestmentsX30Boost() const { return _x30Boost.get(); }

private:
    friend class Brisko::Content::ConfigReader;
    DropLoot::DroneSettings _droneSettings;
    float _gemsLootProbWeight = 0;
    float _investmentsX30LootProbWeight = 0;
    float _investemtnsX600ProbWeight = 0;
    float _minPackageSeconds = 0;
    float _maxPackageSeconds = 0;
    int32_t _minPackageCoins = 0;
    int32_t _gemDropsLimit = 0;
    std::shared_ptr<const Boosts::BoostItemConfig> _gemsOverLimitBoost;
    std::shared_ptr<const Boosts::BoostItemConfig> _x600Boost;
    std::shared_ptr<const Boosts::BoostItemConfig> _x30Boost;
};

}  // namespace Brisko::Game::Logic::DropLoot
