#pragma once
// The player character's settings: the tapping rate from which it types fast.

#include "core/ConfigAccess.h"

namespace Brisko::Game::Logic::Creatures {

class CharacterSettings {
public:
    CharacterSettings() = default;
    explicit CharacterSettings(float quickTapping) : _quickTapping(quickTapping) {}

    // Taps per second from which the character plays its fast-typing animation.
    float QuickTapping() const { return _quickTapping; }

private:
    friend class Brisko::Content::ConfigReader;
    float _quickTapping = 0;
};

}  // namespace Brisko::Game::Logic::Creatures
