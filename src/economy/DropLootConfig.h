#pragma once
// Drones and what their packages hold.

#include "economy/BoostItemConfig.h"
#include "economy/DroneSettings.h"
#include "engine/json/FieldTable.h"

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

    // The loot needs a positive weight, and each boost of the kind its place names.
    static constexpr auto JsonFields() {
        using D = DropLootConfig;
        return Engine::JsonTable(
                   Engine::JsonField("droneSettings", &D::_droneSettings).Required(),
                   Engine::JsonField("gemsLootProbWeight", &D::_gemsLootProbWeight).Range(0, 1e6),
                   Engine::JsonField("investmentsX30LootProbWeight", &D::_investmentsX30LootProbWeight)
                       .Range(0, 1e6),
                   Engine::JsonField("investemtnsX600ProbWeight", &D::_investemtnsX600ProbWeight)
                       .Range(0, 1e6),
                   Engine::JsonField("minPackageSeconds", &D::_minPackageSeconds).Range(0, 1e6),
                   Engine::JsonField("maxPackageSeconds", &D::_maxPackageSeconds).Range(0, 1e6),
                   Engine::JsonField("minPackageCoins", &D::_minPackageCoins).AtLeast(0),
                   Engine::JsonField("gemDropsLimit", &D::_gemDropsLimit).AtLeast(0),
                   Engine::JsonField("gemsOverLimitBoost", &D::_gemsOverLimitBoost).Required(),
                   Engine::JsonField("x600Boost", &D::_x600Boost).Required(),
                   Engine::JsonField("x30Boost", &D::_x30Boost).Required())
            .Check(&D::CheckJson);
    }

private:
    static void CheckJson(DropLootConfig& loot, const Engine::JsonScope& at);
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
