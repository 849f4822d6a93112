#include "core/GameSceneContext.h"

#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/DropLootController.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "economy/ReinvestmentController.h"
#include "economy/WelcomeBackBonusController.h"
#include "engine/base/Log.h"
#include "online/ShopController.h"
#include "touch/TouchEarningController.h"

namespace Brisko::Game::Logic::Core {

// The order is load-bearing: touch earning is set to tapping before the saved boosts are re-activated (one
// of them switches to holding), and the offline bonus is computed once the reinvestment multiplier is known
// (the reinvestment bonus adds to it). TapVisualizer (last) joins here when it arrives.
void GameSceneContext::Start() {
    if (Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance()) {
        levels->Initialize();
    } else {
        Engine::Log::Error("GameSceneContext: the main scene has no LevelProgressController");
    }
    Touch::TouchEarningController::Instance().Initialize();
    Boosts::BoostsController::Instance().Initialize();
    Shop::ShopController::Instance().Initialize();
    PassiveEarning::PassiveEarningController::Instance().Initialize();
    Reinvestment::ReinvestmentController::Instance().Initialize();
    WelcomeBack::WelcomeBackBonusController::Instance().Initialize();
    DropLoot::DropLootController::Instance().Initialize();
    _initialized = true;
}

// Disposal runs in the same order as initialisation (ReinvestmentController's Dispose does nothing).
void GameSceneContext::OnDestroy() {
    if (!_initialized) {
        return;
    }
    _initialized = false;
    if (Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance()) {
        levels->Dispose();
    }
    Touch::TouchEarningController::Instance().Dispose();
    Boosts::BoostsController::Instance().Dispose();
    Shop::ShopController::Instance().Dispose();
    PassiveEarning::PassiveEarningController::Instance().Dispose();
    Reinvestment::ReinvestmentController::Instance().Dispose();
    WelcomeBack::WelcomeBackBonusController::Instance().Dispose();
    DropLoot::DropLootController::Instance().Dispose();
}

void GameSceneContext::EraseTapCoins() {
    Currencies::Wallet::EraseTapCoins();
}

void GameSceneContext::SetTapEarning() {
    Touch::TouchEarningController::Instance().SetState(Touch::TouchEarningState::Tap);
}

void GameSceneContext::SetHoldEarning() {
    Touch::TouchEarningController::Instance().SetState(Touch::TouchEarningState::Hold);
}

}  // namespace Brisko::Game::Logic::Core
