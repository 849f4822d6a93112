/*
 * Drives the coin fountain from a routine that samples the tapping rate, converts it with Emission
 * and passes it to VFXController. Initialize stores the settings and restarts the routine, which
 * reads its period only once at its start; Dispose ends it.
 */
#include "touch/TapVisualizer.h"

#include "core/LevelPivots.h"
#include "core/RoutineRunner.h"
#include "touch/GameTouchSpace.h"
#include "touch/TouchEarningController.h"
#include "touch/VFXController.h"

#include <algorithm>

namespace Brisko::Game::Logic::TapVisualization {

void TapVisualizer::Initialize(int tapsPerHoldPerSecond, const TapVisualizationSettings& settings) {
    _tapsPerHoldPerSecond = static_cast<float>(tapsPerHoldPerSecond);
    _settings = settings;
    Utils::RoutineRunner::StopRoutine(_tapsCheckingCo);
    _tapsCheckingCo = Utils::RoutineRunner::StartRoutine(TapsCheckingCo());
}

void TapVisualizer::Dispose() {
    Utils::RoutineRunner::StopRoutine(_tapsCheckingCo);
    _tapsCheckingCo = {};
}

float TapVisualizer::Emission(const TapVisualizationSettings& settings, float tapsPerSecond) {
    // With the default settings, 10 taps a second of 20 give a share of 0.5 and 0.5 + 1.5 * 0.5 =
    // 1.25 particles a second. A maximum of 0 or less means full emission, which avoids the
    // division.
    const float share =
        settings.MaxTapsCount() > 0
            ? std::clamp(tapsPerSecond / static_cast<float>(settings.MaxTapsCount()), 0.0f, 1.0f)
            : 1.0f;
    return settings.MinCoinsEmission() + (settings.MaxCoinsEmission() - settings.MinCoinsEmission()) * share;
}

Engine::Routine<> TapVisualizer::TapsCheckingCo() {
    // A period below one millisecond would sample every frame anyway.
    const double period = std::max(1, _settings.TapsCheckIntervalMM()) / 1000.0;
    while (true) {
        Sample();
        co_await Engine::WaitForSeconds{period};
    }
}

void TapVisualizer::Sample() {
    VFXController* vfx = VFXController::Instance();
    const Touch::GameTouchSpace* space = Touch::GameTouchSpace::Instance();
    if (vfx == nullptr || space == nullptr) {
        return;
    }
    const bool holding = space->IsHolding() &&
                         Touch::TouchEarningController::Instance().State() == Touch::TouchEarningState::Hold;
    // A paying hold counts at its configured rate, since a resting finger makes no new taps.
    const float rate = holding ? _tapsPerHoldPerSecond : static_cast<float>(space->TapsPerSecond());
    // Emission would still return the minimum for a rate of 0, so stopping needs its own branch.
    if (rate == 0) {
        vfx->StopCoinsTapPS();
        return;
    }
    const Levels::LevelPivots* pivots = Levels::LevelPivots::Instance();
    vfx->PlayCoinsTapPS(Emission(_settings, rate), pivots != nullptr ? pivots->TapCoinsPivot() : nullptr);
}

}  // namespace Brisko::Game::Logic::TapVisualization
