#include "core/GameSceneContext.h"

#include "core/Wallet.h"

namespace Brisko::Game::Logic::Core {

// The order is load-bearing: touch earning is set to tapping before the saved boosts are re-activated (one
// of them switches to holding), and the offline bonus is computed before the reinvestment multiplier is known.
// Each controller adds its line here as it arrives, in this order:
//   1. Levels::LevelProgressController::Instance()->Initialize();
//   2. Touch::TouchEarningController::Instance().Initialize();
//   3. Boosts::BoostsController::Instance().Initialize();
//   4. Shop::ShopController::Instance().Initialize();
//   5. PassiveEarning::PassiveEarningController::Instance().Initialize();
//   6. WelcomeBack::WelcomeBackBonusController::Instance().Initialize();
//   7. Reinvestment::ReinvestmentController::Instance().Initialize();
//   8. DropLoot::DropLootController::Instance().Initialize();
//   9. TapVisualization::TapVisualizer::Instance().Initialize();
void GameSceneContext::Start() { _initialized = true; }

// Disposal runs in the same order as initialisation (ReinvestmentController's Dispose does nothing).
//   1. LevelProgressController  2. TouchEarningController  3. BoostsController  4. ShopController
//   5. PassiveEarningController  6. WelcomeBackBonusController  7. ReinvestmentController
//   8. DropLootController  9. TapVisualizer (stops its routine)
void GameSceneContext::OnDestroy() {
    if (!_initialized) {
        return;
    }
    _initialized = false;
}

void GameSceneContext::EraseTapCoins() { Currencies::Wallet::EraseTapCoins(); }

// SetTapEarning / SetHoldEarning (TouchEarningController::SetState(Tap / Hold)) join the developer commands
// with TouchEarningController.

}  // namespace Brisko::Game::Logic::Core
