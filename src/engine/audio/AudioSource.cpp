/*
 * Passes one-shots to the current runtime's backend, scaled by the emitter's own volume.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/IAudio.h"
#include "engine/base/Log.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Error("AudioSource: no clip to play");
        return;
    }
    ++_playCount;
    if (IBackend* backend = Runtime::Current().Backend()) {
        // Clamped after multiplying, so a scale above 1 can lift a quiet emitter: 0.5 x 1.5 gives
        // 0.75.
        backend->Audio().PlayOneShot(clip, std::clamp(_volume * volumeScale, 0.0f, 1.0f));
    }
}

}  // namespace Engine
