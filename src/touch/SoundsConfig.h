#pragma once
// The sounds table: which clip plays for each sound type.

#include "core/ConfigAccess.h"
#include "touch/SoundItem.h"

#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Sound {

class SoundsConfig {
public:
    SoundsConfig() = default;
    explicit SoundsConfig(std::vector<SoundItem> sounds) : _sounds(std::move(sounds)) {}

    const std::vector<SoundItem>& Sounds() const { return _sounds; }

private:
    friend class Brisko::Content::ConfigReader;
    std::vector<SoundItem> _sounds;
};

}  // namespace Brisko::Game::Logic::Sound
