#include "online/RoundReset.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "economy/PassiveEarningData.h"
#include "economy/ProgressionData.h"

namespace Brisko::Game::Logic::Online {

void RoundReset::Run() {
    Storage::DataStorage::Action action;
    if (Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance()) {
        levels->resetNewRound();
    } else {
        // Outside the main scene there is no controller and no level configuration: the record goes, and the
        // next main scene starts a fresh one from its levels.
        Storage::DataStorage::Update<Levels::ProgressionData>(nullptr);
    }
    PassiveEarning::PassiveEarningController::Instance().setInvestmentBack();
    // The levels went back in place, so the record must be written.
    Storage::DataStorage::Get<PassiveEarning::PassiveEarningData>()->SetDirty(true);
    if (auto statistics = Storage::DataStorage::Get<Statistics::StatisticData>()) {
        statistics->SetTotalTaps(0);
        statistics->SetCurrentSessionTaps(0);
        statistics->SetCurrentSessionPlayTime(Engine::TimeSpan());
        statistics->SetTotalPlayTime(Engine::TimeSpan());
        statistics->SetDirty(true);
    }
    Currencies::Wallet::EraseTapCoins();
}

}  // namespace Brisko::Game::Logic::Online
