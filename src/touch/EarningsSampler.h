#pragma once
// Keeps the earnings history (EarningsHistoryData): every coin the wallet credits as earned (taps, passive
// income, drone coins, the welcome-back bonus, goal rewards) goes into the open minute, and each second of
// play moves the clock of the samples on. Purchases take coins away and are not earnings; nothing here
// reads the wall clock.

#include "core/IInitializable.h"
#include "core/PlainSingleton.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace Brisko::Game::Logic::Statistics {

class EarningsSampler : public Utils::PlainSingleton<EarningsSampler>, public Utils::IInitializable {
public:
    static constexpr double UpdateIntervalSeconds = 1.0;

    EarningsSampler() = default;

    // Starts counting play seconds through RoutineRunner and listens to the wallet (at boot).
    void Initialize() override;
    void Dispose();

    // Raised when a sample closes (once a minute of play), after the record has it.
    Engine::Event<>& OnSampleClosed() { return _onSampleClosed; }

private:
    Engine::Routine<> UpdateCo();
    void KeepOpenSamples();

    Engine::RoutineHandle _updateCo;
    std::vector<Engine::Subscription> _subscriptions;
    Engine::Event<> _onSampleClosed;
};

}  // namespace Brisko::Game::Logic::Statistics
