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

namespace {

// Taps worth this much or more earn nothing; holds have no such limit.
const Engine::Decimal TapEarningLimit = Engine::Decimal(3);

}  // namespace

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

// Handlers are attached at most once each, so repeating a state never doubles the earning.
void TouchEarningController::SetState(TouchEarningState state) {
    if (state == TouchEarningState::Hold) {
        AttachHold();
        DetachTap();
    } else {
        DetachHold();
        StopHold();
        AttachTap();
    }
    if (state != _state) {
        _state = state;
        _onTouchEarningStateChanged.Invoke(state);
    }
}

void TouchEarningController::AttachTap() {
    if (_tapListener == 0) {
        _tapListener = GameTouchSpace::OnTap().Add([this] { TapCallback(); });
    }
}

void TouchEarningController::DetachTap() {
    if (_tapListener != 0) {
        GameTouchSpace::OnTap().Remove(_tapListener);
        _tapListener = 0;
    }
}

void TouchEarningController::AttachHold() {
    if (_tapBeganListener == 0) {
        _tapBeganListener = GameTouchSpace::OnTapBegan().Add([this] { TapBeganCallback(); });
    }
    if (_tapEndedListener == 0) {
        _tapEndedListener = GameTouchSpace::OnTapEnded().Add([this] { TapEndedCallback(); });
    }
}

void TouchEarningController::DetachHold() {
    if (_tapBeganListener != 0) {
        GameTouchSpace::OnTapBegan().Remove(_tapBeganListener);
        _tapBeganListener = 0;
    }
    if (_tapEndedListener != 0) {
        GameTouchSpace::OnTapEnded().Remove(_tapEndedListener);
        _tapEndedListener = 0;
    }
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

void TouchEarningController::TapCallback() {
    const Engine::Decimal value = GetTapCoinsPerTap();
    if (value < TapEarningLimit) {
        Currencies::Wallet::AddTapCoins(value);
        Statistics::StatisticController::Instance().IncreaseTaps();
    }
}

void TouchEarningController::TapBeganCallback() {
    StopHold();
    _holdCo = Utils::RoutineRunner::StartRoutine(HoldEarningCo());
}

void TouchEarningController::TapEndedCallback() {
    StopHold();
}

Engine::Routine TouchEarningController::HoldEarningCo() {
    const int tapsPerSecond = _tapsPerHoldPerSecond;
    // 0 taps a second makes the interval infinite: the hold never pays.
    const double interval = tapsPerSecond > 0 ? 1.0 / static_cast<double>(tapsPerSecond)
                                              : std::numeric_limits<double>::infinity();
    const Engine::Decimal amount = GetTapCoinsPerTap();
    while (true) {
        co_await Engine::WaitForSeconds{interval};
        Currencies::Wallet::AddTapCoins(amount);
        Statistics::StatisticController::Instance().IncreaseTaps();
    }
}

}  // namespace Brisko::Game::Logic::Touch
