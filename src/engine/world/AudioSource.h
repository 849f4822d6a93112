#pragma once
// A sound emitter in the world. PlayOneShot plays a clip once through the backend's audio: overlapping
// plays mix and none cuts another off. Without a backend (a bare headless runtime) nothing is heard.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class IAudio;

class AudioSource : public Component {
public:
    AudioSource() = default;

    // Volume in [0, 1] for every clip this source plays.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // The clip Play() plays.
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }

    // volumeScale multiplies the source's volume. A disabled source or a missing clip is logged.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
    void Play() { PlayOneShot(_clip); }
    // Where sound goes in the current runtime (the backend's audio), or nullptr.
    static IAudio* Output();
    // One-shots this source started (counted also without an audio device, so a headless game can tell).
    int PlayCount() const { return _playCount; }

private:
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    int _playCount = 0;
};

}  // namespace Engine
