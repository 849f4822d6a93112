/*
 * Holds the settings in two ways: six sections behind shared pointers to const objects, the rest
 * as plain members. Accessors return const references into this object or its sections, and there
 * are no setters; ConfigReader fills the private fields as a friend. Copying the configuration
 * shares the six pointed-to sections and duplicates everything else.
 */
#pragma once
// The one configuration the game starts from: every section of every subsystem. Loaded at boot from
// data/config and never changed afterwards; the composition root hands each controller its own section.

#include "core/ConfigAccess.h"
#include "economy/CharacterSettings.h"
#include "economy/CreaturesConfig.h"
#include "economy/DropLootConfig.h"
#include "economy/GoalsConfig.h"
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

namespace Brisko::Content {

class GlobalConfig {
public:
    // A new configuration: 60 frames per second and a 40 % pet bonus; every section empty.
    GlobalConfig();

    int TargetFrameRate() const { return _targetFrameRate; }
    int TapsPerHoldPerSecond() const { return _tapsPerHoldPerSecond; }
    // The accessors down to SoundsConfig dereference their pointer unchecked, relying on the rule
    // that it is never null. A returned reference does not keep its section alive: it ends with
    // the last owner of that section.
    const Game::Logic::Levels::LevelsOrderConfig& LevelsOrderConfig() const { return *_levelsOrderConfig; }
    const Game::Logic::Creatures::CreaturesConfig& CreaturesConfig() const { return *_creaturesConfig; }
    const Game::Logic::Shop::ShopConfig& ShopConfig() const { return *_shopConfig; }
    const Game::Logic::DropLoot::DropLootConfig& DropLootConfig() const { return *_dropLootConfig; }
    const Game::Logic::Camera::PlayerCameraConfig& CameraModuleConfig() const { return *_cameraModuleConfig; }
    const Game::Logic::Sound::SoundsConfig& SoundsConfig() const { return *_soundsConfig; }
    const Game::Logic::Input::InputServiceSettings& InputServiceSettings() const {
        return _inputServiceSettings;
    }
    const Game::Logic::Creatures::CharacterSettings& CharacterSettings() const { return _characterSettings; }
    const Game::Logic::PassiveEarning::PassiveEarningSettings& PassiveEarningSettings() const {
        return _passiveEarningSettings;
    }
    // The offline earnings use the welcome-back bonus type, so look for their fields in
    // WelcomeBackBonusSettings.
    const Game::Logic::WelcomeBack::WelcomeBackBonusSettings& OfflineEarningsSettings() const {
        return _offlineEarningsSettings;
    }
    const Game::Logic::Reinvestment::ReinvestmentSettings& ReinvestmentSettings() const {
        return _reinvestmentSettings;
    }
    const UI::Bonuses::BonusesViewSettings& BonusesViewSettings() const { return _bonusesViewSettings; }
    const Game::Logic::TapVisualization::TapVisualizationSettings& TapVisualizationSettings() const {
        return _tapVisualizationSettings;
    }
    const Game::Logic::Goals::GoalsConfig& GoalsConfig() const { return _goalsConfig; }
    // The additional bonus, in percent, that each pet adds to a tap.
    float PetLevelBonusPercent() const { return _petLevelBonusPercent; }

private:
    // Code that assigns the pointers below must put an empty object in place of an absent section,
    // not null.
    friend class ConfigReader;
    int _targetFrameRate = 60;
    // Stays 0 until a value is read, unlike the frame rate, which starts with a usable one.
    int _tapsPerHoldPerSecond = 0;
    // The referenced assets are never null: an absent one is an empty asset.
    std::shared_ptr<const Game::Logic::Levels::LevelsOrderConfig> _levelsOrderConfig;
    // Pointing to const means a section cannot be edited through these members, only replaced as a
    // whole; a copy of the configuration that shares the old section keeps it.
    std::shared_ptr<const Game::Logic::Creatures::CreaturesConfig> _creaturesConfig;
    std::shared_ptr<const Game::Logic::Shop::ShopConfig> _shopConfig;
    std::shared_ptr<const Game::Logic::DropLoot::DropLootConfig> _dropLootConfig;
    std::shared_ptr<const Game::Logic::Camera::PlayerCameraConfig> _cameraModuleConfig;
    std::shared_ptr<const Game::Logic::Sound::SoundsConfig> _soundsConfig;
    // Sections held by value are always present and start from the defaults of their own types.
    Game::Logic::Input::InputServiceSettings _inputServiceSettings;
    Game::Logic::Creatures::CharacterSettings _characterSettings;
    Game::Logic::PassiveEarning::PassiveEarningSettings _passiveEarningSettings;
    Game::Logic::WelcomeBack::WelcomeBackBonusSettings _offlineEarningsSettings;
    Game::Logic::Reinvestment::ReinvestmentSettings _reinvestmentSettings;
    UI::Bonuses::BonusesViewSettings _bonusesViewSettings;
    Game::Logic::TapVisualization::TapVisualizationSettings _tapVisualizationSettings;
    Game::Logic::Goals::GoalsConfig _goalsConfig;
    // A percentage, not a fraction: 40 stands for 40 %, so a multiplier needs a division by 100.
    float _petLevelBonusPercent = 40;
};

}  // namespace Brisko::Content
