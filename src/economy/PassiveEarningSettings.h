#pragma once
// Passive earning's settings: the collection interval and the configured investments.

#include "economy/InvestmentsConfig.h"
#include "engine/json/FieldTable.h"

#include <utility>

namespace Brisko::Game::Logic::PassiveEarning {

class PassiveEarningSettings {
public:
    PassiveEarningSettings() = default;
    PassiveEarningSettings(float updateIntervalSeconds, PassiveEarning::InvestmentsConfig investmentsConfig)
        : _updateIntervalSeconds(updateIntervalSeconds), _investmentsConfig(std::move(investmentsConfig)) {}

    float UpdateIntervalSeconds() const { return _updateIntervalSeconds; }
    const PassiveEarning::InvestmentsConfig& InvestmentsConfig() const { return _investmentsConfig; }

    static constexpr auto JsonFields() {
        using P = PassiveEarningSettings;
        return Engine::JsonTable(
            Engine::JsonField("updateIntervalSeconds", &P::_updateIntervalSeconds).Range(0.01, 3600),
            Engine::JsonField("investmentsConfig", &P::_investmentsConfig).OrFile());
    }

private:
    float _updateIntervalSeconds = 1.0f;
    PassiveEarning::InvestmentsConfig _investmentsConfig;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
