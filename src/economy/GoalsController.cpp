/*
 * Works out goal progress on demand from the records and controllers that own the counts, and pays
 * each goal's reward once. Initialize must supply the goal list and the claims record before Claim
 * can succeed, and Dispose goes back to an empty list. Claim finds the goal by id, checks that it
 * is ready, marks and pays it inside one storage action, and then tells the listeners.
 */
#include "economy/GoalsController.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/PassiveEarningController.h"
#include "economy/ProgressionData.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace Brisko::Game::Logic::Goals {

const GoalsConfig& GoalsController::Empty() {
    static const GoalsConfig empty;
    return empty;
}

void GoalsController::Initialize(const GoalsConfig& config) {
    // Only the address is kept, so the configuration must stay alive until Dispose.
    _config = &config;
    _data = Storage::DataStorage::Get<GoalsData>();
}

void GoalsController::Dispose() {
    // Config() and ReadyCount() dereference this pointer without a check, so it goes back to the
    // shared empty list and not to null.
    _config = &Empty();
    _data.reset();
}

std::int64_t GoalsController::Progress(const GoalConfig& goal) const {
    std::int64_t count = 0;
    switch (goal.metric) {
        case GoalMetric::Taps:
            count = static_cast<std::int64_t>(
                Storage::DataStorage::Get<Statistics::StatisticData>()->TotalTaps());
            break;
        case GoalMetric::Reinvestments:
            count = Storage::DataStorage::Get<Statistics::StatisticData>()->ReinvestsCount();
            break;
        case GoalMetric::DronesCaught:
            count = static_cast<std::int64_t>(
                Storage::DataStorage::Get<Statistics::StatisticData>()->DroppedPackages());
            break;
        case GoalMetric::Coins: {
            const Engine::Decimal target(static_cast<long long>(goal.target));
            const Engine::Decimal coins = Currencies::Wallet::TapCoins();
            // The balance is compared as a Decimal first because it may be too large for 64 bits,
            // where stoll would throw. Only a balance below the target is converted, with its
            // fraction cut: 99.9 coins against a target of 100 count as 99, so the goal is not
            // ready early.
            count = coins >= target
                        ? goal.target
                        : static_cast<std::int64_t>(std::stoll(Engine::Decimal::Truncate(coins).ToString()));
            break;
        }
        case GoalMetric::Furnishings: {
            const auto progression = Storage::DataStorage::Get<Levels::ProgressionData>();
            count = progression->BedsLevelRaised() + progression->LampsLevelRaised() +
                    progression->PostersLevelRaised() + progression->ShelfsLevelRaised() +
                    progression->WorkspacesLevelRaised();
            break;
        }
        case GoalMetric::InvestmentLevels: {
            const auto& passive = PassiveEarning::PassiveEarningController::Instance();
            for (const auto& item : passive.Investments().ItemsData()) {
                // Null entries in the list are skipped.
                if (item) {
                    count += passive.GetCurrentLevel(*item);
                }
            }
            break;
        }
    }
    // Caps the count for display and for the readiness test: 130 taps against a target of 100 give
    // 100. The target must not be negative, since clamp needs its lower bound to be no greater
    // than its upper one.
    return std::clamp<std::int64_t>(count, 0, goal.target);
}

bool GoalsController::IsClaimed(const GoalConfig& goal) const {
    return _data && _data->IsClaimed(goal.id);
}

int GoalsController::ReadyCount() const {
    return static_cast<int>(std::count_if(_config->goals.begin(), _config->goals.end(),
                                          [this](const GoalConfig& goal) { return IsReady(goal); }));
}

bool GoalsController::Claim(const std::string& id) {
    const auto goal = std::find_if(_config->goals.begin(), _config->goals.end(),
                                   [&id](const GoalConfig& g) { return g.id == id; });
    // Without the claims record, before Initialize or after Dispose, nothing is paid because the
    // claim could not be marked.
    if (goal == _config->goals.end() || !_data) {
        Engine::Log::ErrorFormat("Unable to claim the goal \"{0}\": there is no such goal", id);
        return false;
    }
    if (!IsReady(*goal)) {
        Engine::Log::ErrorFormat("Unable to claim the goal \"{0}\": it is {1}", id,
                                 IsClaimed(*goal) ? "claimed already" : "not reached yet");
        return false;
    }
    {
        // The claim and its reward are committed together.
        Storage::DataStorage::Action action;
        _data->SetClaimed(goal->id);
        if (goal->rewardCoins > 0) {
            // A gift, not a rate of earning.
            Currencies::Wallet::AddBonusTapCoins(Engine::Decimal(static_cast<long long>(goal->rewardCoins)));
        }
        if (goal->rewardBoost) {
            Boosts::BoostsController::Instance().ActivateBoost(*goal->rewardBoost);
        }
    }
    // Raised after the action's scope has closed, so listeners already find the goal claimed and
    // its reward given.
    _onClaimed.Invoke();
    return true;
}

}  // namespace Brisko::Game::Logic::Goals
