#pragma once
// The player character's settings: the tapping rate from which it types fast.

#include "engine/json/FieldTable.h"

namespace Brisko::Game::Logic::Creatures {

class CharacterSettings {
public:
    CharacterSettings() = default;
    explicit CharacterSettings(float quickTapping) : _quickTapping(quickTapping) {}

    // Taps per second from which the character plays its fast-typing animation.
    float QuickTapping() const { return _quickTapping; }

    static constexpr auto JsonFields() {
        return Engine::JsonTable(
            Engine::JsonField("quickTapping", &CharacterSettings::_quickTapping).Range(0, 1000));
    }

private:
    float _quickTapping = 0;
};

}  // namespace Brisko::Game::Logic::Creatures
