#include "online/RoundReset.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "engine/runtime/Runtime.h"
#include "touch/StatisticData.h"

namespace Brisko::Game::Logic::Online {

namespace {

struct RoundResetEvents {
    Engine::Event<> onNewRound;
};

}  // namespace

Engine::Event<>& RoundReset::OnNewRound() {
    return Engine::RuntimeLocal<RoundResetEvents>().onNewRound;
}

void RoundReset::Run() {
    OnNewRound().Invoke();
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
