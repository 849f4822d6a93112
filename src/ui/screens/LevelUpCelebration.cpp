/*
 * Plays the level-up effects whenever the level controller reports a new level while the component
 * is enabled; Celebrate can also be called directly.
 */
#include "ui/screens/LevelUpCelebration.h"

#include "core/LevelPivots.h"
#include "core/PlayerSettings.h"
#include "economy/LevelProgressController.h"
#include "touch/SoundPlayController.h"
#include "touch/VFXController.h"
#include "ui/BonusVisualizer.h"

namespace Brisko::UI::Screens {

void LevelUpCelebration::OnEnable() {
    // Without a controller at this moment nothing is subscribed, and the next try comes with the
    // next enable.
    if (auto* levels = Game::Logic::Levels::LevelProgressController::Instance()) {
        _levelReached = levels->OnNewLevelReached().Subscribe([this] { Celebrate(); });
    }
}

void LevelUpCelebration::OnDisable() {
    _levelReached = {};
}

void LevelUpCelebration::Celebrate() {
    const auto* pivots = Game::Logic::Levels::LevelPivots::Instance();
    // A coin count of zero or less skips the burst too; the text and the sound are requested
    // either way, even without pivots.
    if (!Game::Logic::Settings::PlayerSettings::Current().reducedMotion && _coins > 0) {
        if (auto* vfx = Game::Logic::TapVisualization::VFXController::Instance()) {
            vfx->BurstCoinsTapPS(_coins, pivots != nullptr ? pivots->TapCoinsPivot() : nullptr);
        }
    }
    Bonuses::BonusVisualizer::Instance().PlaneTextBonus(pivots != nullptr ? pivots->EffectsPivot() : nullptr,
                                                        _text);
    Game::Logic::Sound::SoundPlayController::Instance().PlaySound(Game::Logic::Sound::SoundType::LevelUp);
}

}  // namespace Brisko::UI::Screens
