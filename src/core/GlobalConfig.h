/*
 * Keeps settings in two forms: assets behind shared pointers to const objects, and smaller
 * sections and numbers as plain members. The getters hand out const references or numbers, and
 * there are no setters. Values get in through the befriended Content::ConfigReader, which writes
 * the private fields directly. A returned reference points into this object or one of its assets,
 * so a caller must not keep it longer than they live.
 */
#pragma once
// The one configuration the game starts from; every subsystem reaches its settings through it
// (GameCore::Instance()->GlobalConfig()). Loaded at boot from data/config and never changed afterwards.

#include "core/ConfigAccess.h"
#include "economy/CharacterSettings.h"
#include "economy/CreaturesConfig.h"
#include "economy/DropLootConfig.h"
#include "economy/LevelsOrderConfig.h"
#include "economy/PassiveEarningSettings.h"
#include "economy/ReinvestmentSettings.h"
#include "economy/WelcomeBackBonusSettings.h"
#include "online/ShopConfig.h"
#include "touch/InputServiceSettings.h"
#include "touch/PlayerCameraConfig.h"
#include "touch/SoundsConfig.h"
#include "touch/TapVisualizationSettings.h"
#include "ui/BonusesViewSettings.h"

#include <memory>

namespace Brisko::Game::Logic::Core {

class GlobalConfig {
public:
    // A new configuration: 60 frames per second and a 40 % pet bonus; every section empty.
    GlobalConfig();

    int TargetFrameRate() const { return _targetFrameRate; }
    int TapsPerHoldPerSecond() const { return _tapsPerHoldPerSecond; }
    // Dereferences without a check, as do the five asset getters below; this relies on the
    // pointers never being null.
    const Levels::LevelsOrderConfig& LevelsOrderConfig() const { return *_levelsOrderConfig; }
    const Creatures::CreaturesConfig& CreaturesConfig() const { return *_creaturesConfig; }
    const Shop::ShopConfig& ShopConfig() const { return *_shopConfig; }
    const DropLoot::DropLootConfig& DropLootConfig() const { return *_dropLootConfig; }
    const Camera::PlayerCameraConfig& CameraModuleConfig() const { return *_cameraModuleConfig; }
    const Sound::SoundsConfig& SoundsConfig() const { return *_soundsConfig; }
    const Input::InputServiceSettings& InputServiceSettings() const { return _inputServiceSettings; }
    const Creatures::CharacterSettings& CharacterSettings() const { return _characterSettings; }
    const PassiveEarning::PassiveEarningSettings& PassiveEarningSettings() const {
        return _passiveEarningSettings;
    }
    const WelcomeBack::WelcomeBackBonusSettings& OfflineEarningsSettings() const {
        return _offlineEarningsSettings;
    }
    const Reinvestment::ReinvestmentSettings& ReinvestmentSettings() const { return _reinvestmentSettings; }
    const Brisko::UI::Bonuses::BonusesViewSettings& BonusesViewSettings() const {
        return _bonusesViewSettings;
    }
    const TapVisualization::TapVisualizationSettings& TapVisualizationSettings() const {
        return _tapVisualizationSettings;
    }
    // The additional bonus, in percent, that each pet adds to a tap.
    float PetLevelBonusPercent() const { return _petLevelBonusPercent; }

private:
    // Nothing in this class checks what the reader stores, so the reader itself has to keep every
    // asset pointer non-null.
    friend class Brisko::Content::ConfigReader;
    int _targetFrameRate = 60;
    // Zero until it is set, unlike the frame rate, so code that divides by it has to allow for
    // zero.
    int _tapsPerHoldPerSecond = 0;
    // The referenced assets are never null: an absent one is an empty asset.
    std::shared_ptr<const Levels::LevelsOrderConfig> _levelsOrderConfig;
    // An asset cannot be edited through these pointers, only replaced as a whole. References taken
    // from a getter before a replacement still point at the old asset, which dies with its last
    // owner.
    std::shared_ptr<const Creatures::CreaturesConfig> _creaturesConfig;
    std::shared_ptr<const Shop::ShopConfig> _shopConfig;
    std::shared_ptr<const DropLoot::DropLootConfig> _dropLootConfig;
    std::shared_ptr<const Camera::PlayerCameraConfig> _cameraModuleConfig;
    std::shared_ptr<const Sound::SoundsConfig> _soundsConfig;
    // Held by value from here on, so these sections cannot be absent and the constructor need not
    // mention them.
    Input::InputServiceSettings _inputServiceSettings;
    Creatures::CharacterSettings _characterSettings;
    PassiveEarning::PassiveEarningSettings _passiveEarningSettings;
    WelcomeBack::WelcomeBackBonusSettings _offlineEarningsSettings;
    Reinvestment::ReinvestmentSettings _reinvestmentSettings;
    Brisko::UI::Bonuses::BonusesViewSettings _bonusesViewSettings;
    TapVisualization::TapVisualizationSettings _tapVisualizationSettings;
    // In percent, 40 and not 0.4: a user has to divide by 100 to get a factor.
    float _petLevelBonusPercent = 40;
};

}  // namespace Brisko::Game::Logic::Core
