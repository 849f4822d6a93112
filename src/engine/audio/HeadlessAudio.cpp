/*
 * Records each one-shot's clip name and resulting volume instead of sounding it.
 */
#include "engine/audio/HeadlessAudio.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <cmath>

namespace Engine {

void HeadlessAudio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) {
        Log::Error("Audio: one-shot without a clip ignored");
        return;
    }
    // The master volume is multiplied in now; later changes leave recorded plays alone.
    _plays.push_back({clip->Name(), (std::isfinite(volume) ? Clamp01(volume) : 0.0f) * _masterVolume});
}

void HeadlessAudio::SetMasterVolume(float volume) {
    // A non-finite master means full volume, not silence.
    _masterVolume = std::isfinite(volume) ? Clamp01(volume) : 1.0f;
}

}  // namespace Engine
