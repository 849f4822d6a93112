/*
 * Holds plain values that are filled once, by the constructor or by ConfigReader, and then only
 * read, there being no setters. PassiveEarningController keeps a pointer to this object instead of
 * a copy, so the object has to stay in place while the controller runs.
 */
#pragma once
// Passive earning's settings: the collection interval and the configured investments.

#include "core/ConfigAccess.h"
#include "economy/InvestmentsConfig.h"

#include <utility>

namespace Brisko::Game::Logic::PassiveEarning {

class PassiveEarningSettings {
public:
    PassiveEarningSettings() = default;
    PassiveEarningSettings(float updateIntervalSeconds, PassiveEarning::InvestmentsConfig investmentsConfig)
        : _updateIntervalSeconds(updateIntervalSeconds), _investmentsConfig(std::move(investmentsConfig)) {}

    float UpdateIntervalSeconds() const { return _updateIntervalSeconds; }
    // The getter's name hides the type of the same name inside this class, hence the
    // PassiveEarning:: qualifier. The reference is valid only as long as these settings.
    const PassiveEarning::InvestmentsConfig& InvestmentsConfig() const { return _investmentsConfig; }

private:
    friend class Brisko::Content::ConfigReader;
    float _updateIntervalSeconds = 1.0f;
    PassiveEarning::InvestmentsConfig _investmentsConfig;
};

}  // namespace Brisko::Game::Logic::PassiveEarning
