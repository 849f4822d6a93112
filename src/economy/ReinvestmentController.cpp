/*
 * Turns the saved number of reinvestments into a bonus multiplier and carries out a reinvestment.
 * Initialize has to come first, as it supplies the percentage and restores the multiplier from the
 * saved count. Reinvest then resets the session, raises the count, recomputes the multiplier and
 * makes sure the boost that pays it is active.
 */
#include "economy/ReinvestmentController.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "economy/BoostsController.h"
#include "engine/base/Log.h"
#include "touch/StatisticController.h"

namespace Brisko::Game::Logic::Reinvestment {

void ReinvestmentController::Initialize(const ReinvestmentSettings& settings) {
    // Only the address is kept, so the settings have to outlive the controller's use.
    _settings = &settings;
    // Divided in single precision, then taken with 7 significant digits: 15 % is exactly 0.15.
    _percentRelValue =
        Engine::Decimal::FromFloat(static_cast<float>(_settings->ReinvestOverallBonusPercent()) / 100.0f);
    UpdateMultiplier(Storage::DataStorage::Get<Statistics::StatisticData>()->ReinvestsCount());
}

void ReinvestmentController::UpdateMultiplier(long long count) {
    // Computed from the full count, not added up: 15 % and 3 reinvestments give 0.45.
    _multiplier = _percentRelValue * Engine::Decimal(count);
}

void ReinvestmentController::Reinvest() {
    if (!_settings) {
        Engine::Log::Error("Unable to reinvest: ReinvestmentController is not initialized");
        return;
    }
    // The reset of the room, the count and the bonus boost are kept together or not at all.
    Storage::DataStorage::Action action;
    auto& statistics = Statistics::StatisticController::Instance();
    statistics.ResetCurrentSessionValues();
    statistics.IncreaseReinvsts();
    // Has to follow IncreaseReinvsts, or the multiplier would lag one reinvestment behind.
    UpdateMultiplier(Storage::DataStorage::Get<Statistics::StatisticData>()->ReinvestsCount());

    auto& boosts = Boosts::BoostsController::Instance();
    // An active boost needs no renewal, since ReinvestmentBoost reads the multiplier at each call.
    if (!boosts.IsBoostActive(Boosts::BoostType::Reinvestment)) {
        if (const Boosts::BoostItemConfig* boost = _settings->ReinvestmentBoost()) {
            boosts.ActivateBoost(*boost);
        } else {
            Engine::Log::Error("Unable to grant the reinvestment boost: none is configured");
        }
    }
    // Comes last so that listeners see the new count and multiplier; the action is still open
    // while they run.
    _onReinvested.Invoke();
}

}  // namespace Brisko::Game::Logic::Reinvestment
