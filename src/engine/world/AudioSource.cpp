/*
 * Checks a request to play a sound, counts it and passes it with its final volume to the audio
 * backend of the current runtime.
 */
#include "engine/world/AudioSource.h"

#include "engine/audio/IAudio.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioSource::SetVolume(float volume) {
    // Clamping alone would let NaN through, so non-finite input becomes full volume; 1.7 becomes
    // 1.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

IAudio* AudioSource::Output() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime && runtime->Backend() ? &runtime->Backend()->Audio() : nullptr;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Error("AudioSource.PlayOneShot was called with no clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::WarningFormat("Can not play a disabled audio source ({0})",
                           GetGameObject() ? GetGameObject()->Name() : std::string("?"));
        return;
    }
    if (_mute) {
        return;
    }
    // Counted after the mute check but before the output check: muted plays do not count, plays
    // without a backend do.
    ++_playCount;
    IAudio* output = Output();
    if (output == nullptr) {
        return;
    }
    const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
    // Both factors lie in [0, 1], so the product does too: 0.5 * 0.5 plays at 0.25.
    output->PlayOneShot(clip, _volume * scale);
}

}  // namespace Engine
