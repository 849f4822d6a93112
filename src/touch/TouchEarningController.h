#pragma once
// Decides what a touch of the house earns: in Tap state each tap pays the coins per tap (1 plus the tap
// boosts), in Hold state a press pays the coins per tap TapsPerHoldPerSecond times a second until the finger
// lifts (and a tap too short for one credit pays once).

#include "core/PlainSingleton.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "touch/TouchEarningState.h"

#include <array>
#include <memory>

namespace Brisko::Game::Logic::Statistics {
class StatisticData;
}

namespace Brisko::Game::Logic::Boosts {
class ITapBoostSource;
}

namespace Brisko::Game::Logic::Touch {

class TouchEarningController : public Utils::PlainSingleton<TouchEarningController> {
public:
    static inline const Engine::Decimal CoinsPerTapBaseAmount = Engine::Decimal(1);

    TouchEarningController() = default;

    // Starts in Tap state. The tap boosts come from `boosts`, which must outlive this controller's use.
    void Initialize(int tapsPerHoldPerSecond, const Boosts::ITapBoostSource& boosts);
    // Detaches the handlers from GameTouchSpace and stops a running hold.
    void Dispose();
    void SetState(TouchEarningState state);
    TouchEarningState State() const { return _state; }
    int TapsPerHoldPerSecond() const { return _tapsPerHoldPerSecond; }
    Engine::Event<TouchEarningState>& OnTouchEarningStateChanged() { return _onTouchEarningStateChanged; }
    // After each tap or hold credit is paid, with the coins it paid.
    Engine::Event<Engine::Decimal>& OnTouchPaid() { return _onTouchPaid; }

    // 1 plus the bonus of every active tap boost, each asked with the base 1.
    Engine::Decimal GetTapCoinsPerTap() const;

private:
    void AttachTap();
    void DetachTap();
    void AttachHold();
    void DetachHold();
    void StopHold();
    void TapCallback();
    // Into the wallet, counted as one tap.
    void Pay(Engine::Decimal amount);
    void TapBeganCallback();
    void TapEndedCallback();
    Engine::Routine<> HoldEarningCo();

    std::shared_ptr<Statistics::StatisticData> _statisticData;
    const Boosts::ITapBoostSource* _boosts = nullptr;
    int _tapsPerHoldPerSecond = 0;
    TouchEarningState _state = TouchEarningState::Tap;
    Engine::RoutineHandle _holdCo;
    // Credits the current hold has paid.
    int _holdCredits = 0;
    Engine::Event<TouchEarningState> _onTouchEarningStateChanged;
    Engine::Event<Engine::Decimal> _onTouchPaid;
    Engine::Subscription _tapSubscription;
    // Tap began and tap ended, while holding earns.
    std::array<Engine::Subscription, 2> _holdSubscriptions;
};

}  // namespace Brisko::Game::Logic::Touch
