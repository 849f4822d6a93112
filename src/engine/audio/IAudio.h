#pragma once
// One-shot sound effects. Overlapping plays mix; none cuts another off. A device that could not open is
// silent (Available() is false) and every call still succeeds, so the game never depends on sound.

#include "engine/audio/AudioClip.h"

#include <memory>

namespace Engine {

class IAudio {
public:
    virtual ~IAudio() = default;
    virtual bool Available() const = 0;
    // volume in [0, 1], multiplied by the master volume; a null clip is logged and ignored.
    virtual void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
};

}  // namespace Engine
