#include "touch/SoundPlayController.h"

#include "core/LevelPivots.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world/AudioSource.h"

#include <algorithm>

namespace Brisko::Game::Logic::Sound {

namespace {

std::shared_ptr<const Engine::AudioClip> GeneratedClip(const std::string& name) {
    if (name == "click") {
        return Engine::AudioClip::Click();
    }
    if (name == "drone_spawn") {
        return Engine::AudioClip::Whoosh();
    }
    if (name == "loot_spawn") {
        return Engine::AudioClip::Chime();
    }
    if (name == "drone_tap") {
        static const auto clip = Engine::AudioClip::Synthesize(
            "drone_tap", {Engine::ToneSettings::Wave::Square, 620, 240, 0.12f, 0.004f, 0.08f, 0.45f});
        return clip;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const Engine::AudioClip> SoundPlayController::ClipFor(const std::string& name) {
    if (auto it = _clips.find(name); it != _clips.end()) {
        return it->second;
    }
    std::shared_ptr<const Engine::AudioClip> clip = GeneratedClip(name);
    if (!clip) {
        clip = Engine::AudioClip::Load("sounds/" + name + ".wav");
    }
    _clips.emplace(name, clip);
    return clip;
}

void SoundPlayController::PlaySound(SoundType type) {
    const SoundItem* found = nullptr;
    if (_config != nullptr) {
        auto it = std::find_if(_config->Sounds().begin(), _config->Sounds().end(),
                               [type](const SoundItem& item) { return item.soundType == type; });
        found = it != _config->Sounds().end() ? &*it : nullptr;
    }
    if (found == nullptr) {
        Engine::Log::Error("Unable to find audio clip for type: \"" + SoundTypeName(type) + "\"");
        return;
    }
    if (!_audioSource) {
        const Levels::LevelPivots* pivots = Levels::LevelPivots::Instance();
        Engine::Transform* pivot = pivots ? pivots->AudioSourcePivot() : nullptr;
        if (pivot == nullptr) {
            Engine::Log::Warning("SoundPlayController: the scene has no sound emitter pivot");
            return;
        }
        Engine::GameObject* carrier = pivot->GetGameObject();
        Engine::AudioSource* source = carrier->GetComponent<Engine::AudioSource>();
        if (source == nullptr) {
            source = carrier->AddComponent<Engine::AudioSource>();
        }
        _audioSource = source;
    }
    if (auto clip = ClipFor(found->audioClip)) {
        _audioSource->PlayOneShot(clip);
    }
}

}  // namespace Brisko::Game::Logic::Sound
