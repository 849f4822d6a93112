#pragma once
// Audio without a device: records every one-shot so tests can see what would have played.

#include "engine/audio/IAudio.h"

#include <string>
#include <vector>

namespace Engine {

class HeadlessAudio : public IAudio {
public:
    struct Play {
        std::string clip;
        float volume;  // after the master volume
    };

    bool Available() const override { return true; }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return _masterVolume; }

    const std::vector<Play>& Plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }

private:
    std::vector<Play> _plays;
    float _masterVolume = 1;
};

}  // namespace Engine
