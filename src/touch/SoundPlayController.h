#pragma once
// Plays the game's one-shot effects: maps a sound type to its configured clip and plays it on the main
// scene's sound emitter, unless the player switched sound off.

#include "core/PlainSingleton.h"
#include "engine/scene/Object.h"
#include "touch/SoundType.h"
#include "touch/SoundsConfig.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Brisko::Game::Logic::Sound {

class SoundPlayController : public Utils::PlainSingleton<SoundPlayController> {
public:
    SoundPlayController() = default;

    // The clips by sound type; until it is given, sounds are silent (a debug line each).
    void Initialize(const SoundsConfig& config) { _config = &config; }
    void PlaySound(SoundType type);

    // The clip for a configured name: the game's generated effects ("click", "drone_spawn", "drone_tap",
    // "loot_spawn", "coin", "level_up"), otherwise the sound file "sounds/<name>.wav" (nullptr, logged, when
    // it cannot be read).
    std::shared_ptr<const Engine::AudioClip> ClipFor(const std::string& name);

private:
    const SoundsConfig* _config = nullptr;
    Engine::Ref<Engine::AudioSource> _audioSource;
    std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>> _clips;
};

}  // namespace Brisko::Game::Logic::Sound
