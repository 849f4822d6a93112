#include "touch/EarningsSampler.h"

#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "engine/runtime/Runtime.h"
#include "touch/EarningsHistoryData.h"

namespace Brisko::Game::Logic::Statistics {

namespace {

// Fetched each time: erasing the store (a new round) replaces the record.
std::shared_ptr<EarningsHistoryData> Record() {
    return Storage::DataStorage::Get<EarningsHistoryData>();
}

}  // namespace

void EarningsSampler::Initialize() {
    Dispose();
    _updateCo = Utils::RoutineRunner::StartRoutine(UpdateCo());
    Engine::Runtime& runtime = Engine::Runtime::Current();
    _subscriptions.push_back(Currencies::Wallet::OnTapCoinsEarned().Subscribe(
        [](Engine::Decimal amount) { Record()->AddEarned(amount); }));
    // The open minute is not written every second; a quit or a trip to the background keeps it, so short
    // sessions add up to samples too.
    _subscriptions.push_back(runtime.OnQuit.Subscribe([this] { KeepOpenSamples(); }));
    _subscriptions.push_back(runtime.OnBackground.Subscribe([this] { KeepOpenSamples(); }));
}

void EarningsSampler::Dispose() {
    Utils::RoutineRunner::StopRoutine(_updateCo);
    _updateCo.Stop();
    _subscriptions.clear();
}

void EarningsSampler::KeepOpenSamples() {
    auto data = Record();
    data->KeepOpenSamples();
    // Whichever of this and the store's own quit save runs first, the other finds nothing left to write.
    if (data->IsDirty()) {
        Storage::DataStorage::SaveData();
    }
}

Engine::Routine<> EarningsSampler::UpdateCo() {
    while (true) {
        co_await Engine::WaitForSeconds{UpdateIntervalSeconds};
        if (Record()->AddPlaySecond()) {
            _onSampleClosed.Invoke();
        }
    }
}

}  // namespace Brisko::Game::Logic::Statistics
