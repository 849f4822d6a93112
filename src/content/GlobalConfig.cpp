/*
 * Gives each shared section an empty object of its own at construction, so the accessors, which
 * dereference these pointers without a check, work even before a configuration has been read.
 */
#include "content/GlobalConfig.h"

namespace Brisko::Content {

GlobalConfig::GlobalConfig()
    : _levelsOrderConfig(std::make_shared<Game::Logic::Levels::LevelsOrderConfig>()),
      _creaturesConfig(std::make_shared<Game::Logic::Creatures::CreaturesConfig>()),
      _shopConfig(std::make_shared<Game::Logic::Shop::ShopConfig>()),
      _dropLootConfig(std::make_shared<Game::Logic::DropLoot::DropLootConfig>()),
      _cameraModuleConfig(std::make_shared<Game::Logic::Camera::PlayerCameraConfig>()),
      _soundsConfig(std::make_shared<Game::Logic::Sound::SoundsConfig>()) {}

}  // namespace Brisko::Content
