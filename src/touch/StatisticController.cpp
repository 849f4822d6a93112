/*
 * Keeps the tap, reinvestment and play-time counts by reading StatisticData from storage at each
 * change and writing the new value back. Play time comes from a routine that runs between
 * Initialize and Dispose.
 */
#include "touch/StatisticController.h"

#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/StatisticData.h"

namespace Brisko::Game::Logic::Statistics {

void StatisticController::Initialize() {
    // Stopping the old routine first keeps a repeated Initialize from counting each second twice.
    Utils::RoutineRunner::StopRoutine(_updateCo);
    _updateCo = Utils::RoutineRunner::StartRoutine(UpdateCo());
}

void StatisticController::Dispose() {
    Utils::RoutineRunner::StopRoutine(_updateCo);
    _updateCo.Stop();
}

Engine::Routine<> StatisticController::UpdateCo() {
    const Engine::TimeSpan oneSecond = Engine::TimeSpan::FromSeconds(1);
    while (true) {
        // The routine can wake while there is no data yet; that second is then skipped. Each wake
        // adds one fixed second, not the measured time.
        if (auto data = Storage::DataStorage::Get<StatisticData>()) {
            data->SetTotalPlayTime(data->TotalPlayTime() + oneSecond);
            data->SetCurrentSessionPlayTime(data->CurrentSessionPlayTime() + oneSecond);
        }
        co_await Engine::WaitForSeconds{UpdateIntervalSeconds};
    }
}

void StatisticController::IncreaseTaps() {
    auto data = Storage::DataStorage::Get<StatisticData>();
    data->SetCurrentSessionTaps(data->CurrentSessionTaps() + 1);
    data->SetTotalTaps(data->TotalTaps() + 1);
}

void StatisticController::IncreaseReinvsts() {
    auto data = Storage::DataStorage::Get<StatisticData>();
    data->SetReinvestsCount(data->ReinvestsCount() + 1);
}

void StatisticController::ResetCurrentSessionValues() {
    auto data = Storage::DataStorage::Get<StatisticData>();
    data->SetCurrentSessionTaps(0);
    data->SetCurrentSessionPlayTime(Engine::TimeSpan());
}

}  // namespace Brisko::Game::Logic::Statistics
