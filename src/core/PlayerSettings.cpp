#include "core/PlayerSettings.h"

#include "core/AppPrefs.h"
#include "engine/runtime/Runtime.h"

namespace Brisko::Game::Logic::Storage {

namespace {

bool Read(std::string_view key, bool fallback) {
    return AppPrefs::HasKey(key) ? AppPrefs::GetInt(key) != 0 : fallback;
}

void Write(std::string_view key, bool value) {
    AppPrefs::SaveInt(key, value ? 1 : 0);
    PlayerSettings::OnChanged().Invoke();
}

struct Events {
    Engine::Event<> changed;
};

}  // namespace

bool PlayerSettings::SoundOn() {
    return Read(SoundOnKey, true);
}

void PlayerSettings::SetSoundOn(bool on) {
    Write(SoundOnKey, on);
}

bool PlayerSettings::ReducedMotion() {
    return Read(ReducedMotionKey, false);
}

void PlayerSettings::SetReducedMotion(bool reduced) {
    Write(ReducedMotionKey, reduced);
}

Engine::Event<>& PlayerSettings::OnChanged() {
    return Engine::RuntimeLocal<Events>().changed;
}

}  // namespace Brisko::Game::Logic::Storage
