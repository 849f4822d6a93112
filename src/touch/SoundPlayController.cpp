/*
 * Plays the one-shot effect for a sound type: PlaySound finds the type's entry in the table given
 * to Initialize, finds the scene's emitter, then asks ClipFor for the audio. ClipFor tries the
 * built-in tone recipes first and a sound file second, and keeps the result by name so that
 * synthesis or loading happens once per name. A missing table, entry, emitter or clip ends the
 * call without a sound.
 */
#include "touch/SoundPlayController.h"

#include "core/LevelPivots.h"
#include "core/PlayerSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Brisko::Game::Logic::Sound {

namespace {

using Engine::ToneSettings;

// Notes rung one after another, each with a bell's overtone, mixed to a soft peak.
std::shared_ptr<const Engine::AudioClip> Arpeggio(std::string name, std::initializer_list<float> hz,
                                                  float stepSeconds, float noteSeconds, float peak) {
    const int rate = Engine::AudioClip::DefaultSampleRate;
    // The last note starts after size - 1 steps and rings for its full length. For "level_up" that
    // is 0.09 * 3 + 0.35 = 0.62 seconds; the extra sample makes up for the fraction lost in the
    // cast.
    std::vector<float> mix(static_cast<size_t>((stepSeconds * (hz.size() - 1) + noteSeconds) * rate) + 1);
    size_t start = 0;
    for (float note : hz) {
        auto clip = Engine::AudioClip::Synthesize(
            name, {ToneSettings::Wave::Sine, note, note, noteSeconds, 0.004f, noteSeconds * 0.85f, 1, 0.3f});
        // Notes are added rather than written, because each 0.35 s note of "level_up" is still
        // ringing when the next starts 0.09 s later. The second bound drops samples that rounding
        // would push past the end of the mix.
        for (size_t i = 0; i < clip->Samples().size() && start + i < mix.size(); ++i) {
            mix[start + i] += clip->Samples()[i];
        }
        start += static_cast<size_t>(stepSeconds * rate);
    }
    float loudest = 0;
    for (float v : mix) {
        loudest = std::max(loudest, std::fabs(v));
    }
    // Overlapping notes can add up to more than full scale, so the whole mix is scaled until its
    // loudest sample equals peak. A silent mix has no loudest sample to divide by and stays at
    // zero.
    for (float& v : mix) {
        v *= loudest > 0 ? peak / loudest : 0;
    }
    return Engine::AudioClip::FromSamples(std::move(name), std::move(mix), rate);
}

// The game's own effects: short, soft (peaks well below full scale) and ending in silence.
std::shared_ptr<const Engine::AudioClip> GeneratedClip(const std::string& name) {
    struct Generated {
        const char* name;
        ToneSettings tone;
    };
    static const Generated tones[] = {
        {"click", {ToneSettings::Wave::Triangle, 1400, 800, 0.05f, 0.003f, 0.04f, 0.35f}},
        {"drone_spawn", {ToneSettings::Wave::Noise, 300, 300, 0.35f, 0.12f, 0.2f, 0.3f}},
        {"drone_tap", {ToneSettings::Wave::Triangle, 660, 330, 0.12f, 0.004f, 0.09f, 0.4f}},
        {"loot_spawn", {ToneSettings::Wave::Sine, 1046.5f, 1046.5f, 0.5f, 0.004f, 0.45f, 0.45f, 0.3f}},
        {"coin", {ToneSettings::Wave::Sine, 1568, 2093, 0.11f, 0.002f, 0.09f, 0.28f, 0.3f}},
    };
    for (const Generated& g : tones) {
        if (name == g.name) {
            return Engine::AudioClip::Synthesize(name, g.tone);
        }
    }
    if (name == "level_up") {
        return Arpeggio(name, {523.25f, 659.25f, 783.99f, 1046.5f}, 0.09f, 0.35f, 0.5f);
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
    // A null clip is stored too, so a file that could not be read is not tried again at every
    // play.
    _clips.emplace(name, clip);
    return clip;
}

void SoundPlayController::PlaySound(SoundType type) {
    // The interface can be clicked before the main scene hands over the sounds (or without a game at all).
    if (_config == nullptr) {
        Engine::Log::Debug("SoundPlayController: no sounds configured yet; " + SoundTypeName(type) +
                           " is silent");
        return;
    }
    // If the table lists a type twice, the first entry wins.
    auto it = std::find_if(_config->Sounds().begin(), _config->Sounds().end(),
                           [type](const SoundItem& item) { return item.soundType == type; });
    const SoundItem* found = it != _config->Sounds().end() ? &*it : nullptr;
    if (found == nullptr) {
        Engine::Log::Error("Unable to find audio clip for type: \"" + SoundTypeName(type) + "\"");
        return;
    }
    // The emitter is looked up at the first sound that needs it and again whenever the reference
    // is empty. An existing audio source on the pivot's object is reused before one is added.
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
    if (!Settings::PlayerSettings::Current().soundOn) {
        return;
    }
    if (auto clip = ClipFor(found->audioClip)) {
        _audioSource->PlayOneShot(clip);
    }
}

}  // namespace Brisko::Game::Logic::Sound
