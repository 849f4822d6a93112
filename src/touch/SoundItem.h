#pragma once
// One entry of the sounds table: the clip (by asset name) played for a sound type.

#include "touch/SoundType.h"

#include <string>

namespace Brisko::Game::Logic::Sound {

struct SoundItem {
    SoundType soundType = SoundType::ButtonTap;
    std::string audioClip;
};

}  // namespace Brisko::Game::Logic::Sound
