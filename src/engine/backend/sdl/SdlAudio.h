#pragma once
// One-shot effects through SDL2_mixer. The device opens on a thread of its own beside the start (a sound
// server's round trips cost tens of milliseconds before the first frame); one-shots asked for before it is
// ready are not played. If the audio device cannot open, a warning is logged once and the audio stays silent;
// every call keeps working.

#include "engine/audio/IAudio.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace Engine {

class SdlAudio : public IAudio {
public:
    // openDevice false: stay silent without touching the audio system (tools, measurements).
    explicit SdlAudio(bool openDevice = true);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Waits for the device to finish opening.
    bool Available() const override;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return _masterVolume; }

private:
    struct Loaded {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        std::uint8_t* buffer = nullptr;  // converted samples we own (sample clips)
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    // Takes the result of the opening once it is there (waiting for it when `wait`); true when open.
    bool Opened(bool wait) const;

    // The opening's failure, empty on success.
    mutable std::future<std::string> _opening;
    mutable bool _open = false;
    mutable bool _subsystem = false;
    int _frequency = 0;
    std::uint16_t _format = 0;
    int _channels = 0;
    int _mixChannels = 16;
    float _masterVolume = 1;
    std::unordered_map<std::uint64_t, Loaded> _chunks;
};

}  // namespace Engine
