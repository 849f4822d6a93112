#pragma once
// A sound emitter in the scene: plays one-shot clips on the backend's audio device (overlapping plays
// mix). Without a backend (a bare headless runtime) plays are only counted.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class AudioSource : public Component {
public:
    AudioSource() = default;

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // A null clip is logged and ignored.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
    // One-shots started on this emitter.
    int PlayCount() const { return _playCount; }

private:
    float _volume = 1;
    int _playCount = 0;
};

}  // namespace Engine
