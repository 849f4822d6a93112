/*
 * Gives each of the six shared assets a default-constructed object, so the getters that
 * dereference those pointers work before any configuration has been read.
 */
#include "core/GlobalConfig.h"

namespace Brisko::Game::Logic::Core {

GlobalConfig::GlobalConfig()
    : _levelsOrderConfig(std::make_shared<Levels::LevelsOrderConfig>()),
      _creaturesConfig(std::make_shared<Creatures::CreaturesConfig>()),
      _shopConfig(std::make_shared<Shop::ShopConfig>()),
      _dropLootConfig(std::make_shared<DropLoot::DropLootConfig>()),
      _cameraModuleConfig(std::make_shared<Camera::PlayerCameraConfig>()),
      _soundsConfig(std::make_shared<Sound::SoundsConfig>()) {}

}  // namespace Brisko::Game::Logic::Core
