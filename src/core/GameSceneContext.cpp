#include "core/GameSceneContext.h"

#include "content/GlobalConfig.h"
#include "core/GameCore.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/DropLootController.h"
#include "economy/GoalsController.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "economy/ReinvestmentController.h"
#include "economy/WelcomeBackBonusController.h"
#include "engine/base/Log.h"
#include "online/ShopController.h"
#include "touch/SoundPlayController.h"
#include "touch/TapVisualizer.h"
#include "touch/TouchEarningController.h"
#include "ui/BonusVisualizer.h"

namespace Brisko::Game::Logic::Core {

GameSceneContext::GameSceneContext(std::shared_ptr<const Content::GlobalConfig> config)
    : _config(std::move(config)) {}

GameSceneContext::~GameSceneContext() = default;

// The order is load-bearing: touch earning is set to tapping before the saved boosts are re-activated (one
// of them switches to holding), and the offline bonus is computed once the reinvestment multiplier is known
// (the reinvestment bonus adds to it). Sounds come first, since any controller may play one.
void GameSceneContext::Start() {
    const Content::GlobalConfig& config = *_config;
    Sound::SoundPlayController::Instance().Initialize(config.SoundsConfig());
    if (Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance()) {
        levels->Initialize();
    } else {
        Engine::Log::Error("GameSceneContext: the main scene has no LevelProgressController");
    }
    Boosts::BoostsController& boosts = Boosts::BoostsController::Instance();
    Touch::TouchEarningController::Instance().Initialize(config.TapsPerHoldPerSecond(), boosts);
    boosts.Initialize(config.PetLevelBonusPercent());
    Shop::ShopController::Instance().Initialize(config.ShopConfig());
    PassiveEarning::PassiveEarningController::Instance().Initialize(config.PassiveEarningSettings());
    Reinvestment::ReinvestmentController::Instance().Initialize(config.ReinvestmentSettings());
    const GameCore* core = GameCore::Instance();
    WelcomeBack::WelcomeBackBonusController::Instance().Initialize(
        config.OfflineEarningsSettings(),
        core != nullptr ? core->LastSessionDateTime() : Engine::DateTime::MinValue);
    // Drone loot announces its rewards through the bonus pop-ups of the interface.
    DropLoot::DropLootController::Instance().Initialize(config.DropLootConfig(),
                                                        Brisko::UI::Bonuses::BonusVisualizer::Instance());
    Goals::GoalsController::Instance().Initialize(config.GoalsConfig());
    TapVisualization::TapVisualizer::Instance().Initialize(config.TapsPerHoldPerSecond(),
                                                           config.TapVisualizationSettings());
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
    Goals::GoalsController::Instance().Dispose();
    TapVisualization::TapVisualizer::Instance().Dispose();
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
