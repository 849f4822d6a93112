#pragma once
// The player's own switches, kept in the preference store: sound effects on or off, and reduced motion
// (the tap's rising "+N", its coin bursts and the balance's pop stay still). Both read their stored value at
// each call, so a change shows at once; absent keys give the defaults.

#include "engine/base/Event.h"

#include <string_view>

namespace Brisko::Game::Logic::Storage {

class PlayerSettings {
public:
    static constexpr std::string_view SoundOnKey = "SoundOn";
    static constexpr std::string_view ReducedMotionKey = "ReducedMotion";

    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);

    // Raised after either switch changes.
    static Engine::Event<>& OnChanged();
};

}  // namespace Brisko::Game::Logic::Storage
