#include "touch/TouchEarningController.h"

#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "engine/base/Log.h"
#include "touch/GameTouchSpace.h"
#include "touch/ITapBoost.h"
#include "touch/StatisticController.h"

#include <limits>

namespace Brisko::Game::Logic::Touch {

void TouchEarningController::Initialize(int tapsPerHoldPerSecond, const Boosts::ITapBoostSource& boosts) {
    _tapsPerHoldPerSecond = tapsPerHoldPerSecond;
    _boosts = &boosts;
    SetState(TouchEarningState::Tap);
    _statisticData = Storage::DataStorage::Get<Statistics::StatisticData>();
}

void TouchEarningController::Dispose() {
    DetachTap();
    DetachHold();
    StopHold();
}

// Handlers are attached at most once each, so repeating a state never doubles the earning. The tap handler
// stays in Hold state too: a press too short for its first hold credit still pays as the tap it was.
void TouchEarningController::SetState(TouchEarningState state) {
    AttachTap();
    if (state == TouchEarningState::Hold) {
        AttachHold();
    } else {
        DetachHold();
        StopHold();
    }
    if (state != _state) {
        _state = state;
        _onTouchEarningStateChanged.Invoke(state);
    }
}

void TouchEarningController::AttachTap() {
    if (!_tapSubscription.IsSubscribed()) {
        _tapSubscription = GameTouchSpace::OnTap().Subscribe([this] { TapCallback(); });
    }
}

void TouchEarningController::DetachTap() {
    _tapSubscription = {};
}

void TouchEarningController::AttachHold() {
    if (!_holdSubscriptions[0].IsSubscribed()) {
        _holdSubscriptions = {GameTouchSpace::OnTapBegan().Subscribe([this] { TapBeganCallback(); }),
                              GameTouchSpace::OnTapEnded().Subscribe([this] { TapEndedCallback(); })};
    }
}

void TouchEarningController::DetachHold() {
    _holdSubscriptions = {};
}

void TouchEarningController::StopHold() {
    Utils::RoutineRunner::StopRoutine(_holdCo);
    _holdCo = {};
}

Engine::Decimal TouchEarningController::GetTapCoinsPerTap() const {
    Engine::Decimal value = CoinsPerTapBaseAmount;
    if (_boosts != nullptr) {
        for (const Boosts::ITapBoost* boost : _boosts->ActiveTapBoosts()) {
            value = value + boost->GetBoostValue(CoinsPerTapBaseAmount);
        }
    }
    Engine::Log::Debug("CPT: " + value.ToString());
    return value;
}

// Every accepted tap pays its whole value, however many boosts add to it: a paid tap boost must deliver. In
// Hold state the tap pays only when its press earned no hold credit yet (buying the hold never makes quick
// taps worth less).
void TouchEarningController::TapCallback() {
    if (_state == TouchEarningState::Hold) {
        if (_holdCredits > 0) {
            return;
        }
        StopHold();
    }
    Pay(GetTapCoinsPerTap());
}

void TouchEarningController::Pay(Engine::Decimal amount) {
    Currencies::Wallet::AddTapCoins(amount);
    Statistics::StatisticController::Instance().IncreaseTaps();
    _onTouchPaid.Invoke(amount);
}

void TouchEarningController::TapBeganCallback() {
    StopHold();
    _holdCredits = 0;
    _holdCo = Utils::RoutineRunner::StartRoutine(HoldEarningCo());
}

void TouchEarningController::TapEndedCallback() {
    StopHold();
}

Engine::Routine<> TouchEarningController::HoldEarningCo() {
    const int tapsPerSecond = _tapsPerHoldPerSecond;
    // 0 taps a second makes the interval infinite: the hold never pays.
    const double interval = tapsPerSecond > 0 ? 1.0 / static_cast<double>(tapsPerSecond)
                                              : std::numeric_limits<double>::infinity();
    const Engine::Decimal amount = GetTapCoinsPerTap();
    while (true) {
        co_await Engine::WaitForSeconds{interval};
        ++_holdCredits;
        Pay(amount);
    }
}

}  // namespace Brisko::Game::Logic::Touch
