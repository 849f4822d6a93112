/*
 * Plays short clips on SDL_mixer channels, with the device opened by a background task so that
 * construction returns at once. Opened collects that task's result at most once, and the format
 * fields the task writes are read only after that, so no lock guards them. PlayOneShot asks
 * without waiting, then gets a chunk from ChunkFor, which decodes or converts a clip on first use
 * and keeps the result by clip id until destruction.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
// Limit for growth on demand: a busy mixer goes from 16 channels to 32, then 64; after that new
// sounds are dropped.
constexpr int MaxMixChannels = 64;
}

SdlAudio::SdlAudio(bool openDevice) {
    if (!openDevice) {
        return;
    }
    // Only the opening runs on the thread; the result (and any warning) is taken on the caller's thread.
    _opening = std::async(std::launch::async, [this]() -> std::string {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return SDL_GetError();
        }
        // Set before the device is tried, so the destructor balances the subsystem start even when
        // Mix_OpenAudio fails.
        _subsystem = true;
        // A small buffer keeps taps and their clicks in step.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
            return Mix_GetError();
        }
        Mix_QuerySpec(&_frequency, &_format, &_channels);
        Mix_AllocateChannels(_mixChannels);
        return {};
    });
}

bool SdlAudio::Opened(bool wait) const {
    // get() leaves the future invalid, so later calls skip this block and return the stored _open.
    if (_opening.valid() &&
        (wait || _opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        const std::string failure = _opening.get();
        _open = failure.empty();
        if (!_open) {
            Log::WarningFormat("Audio: unable to open the audio device ({0}); sound is off", failure);
        }
    }
    return _open;
}

bool SdlAudio::Available() const {
    return Opened(true);
}

SdlAudio::~SdlAudio() {
    // The task uses this object's members, so it has to finish before anything is torn down.
    Opened(true);
    if (_open) {
        Mix_HaltChannel(-1);
    }
    for (auto& [id, loaded] : _chunks) {
        if (loaded.chunk != nullptr) {
            Mix_FreeChunk(loaded.chunk);
        }
        // Chunks from Mix_QuickLoad_RAW only point at this buffer and Mix_FreeChunk leaves it
        // alone; for encoded clips it is null and SDL_free does nothing.
        SDL_free(loaded.buffer);
    }
    if (_open) {
        Mix_CloseAudio();
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _chunks.find(clip->Id());
    if (it != _chunks.end()) {
        return it->second.chunk;
    }
    Loaded loaded;
    loaded.clip = clip;
    if (clip->IsEncoded()) {
        const auto& bytes = clip->Encoded();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        loaded.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (loaded.chunk == nullptr) {
            Log::ErrorFormat("Audio: unable to decode \"{0}\" ({1})", clip->Name(), Mix_GetError());
        }
    } else if (!clip->Samples().empty()) {
        // Convert our float mono samples to whatever the device opened with.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->SampleRate(), _format,
                              static_cast<Uint8>(_channels), _frequency) < 0) {
            Log::ErrorFormat("Audio: unable to convert \"{0}\" ({1})", clip->Name(), SDL_GetError());
        } else {
            const size_t sourceBytes = clip->Samples().size() * sizeof(float);
            cvt.len = static_cast<int>(sourceBytes);
            // Conversion happens in place and may grow the data, hence len_mult: one 4-byte mono
            // float at 22050 Hz becomes two 16-bit stereo frames, 8 bytes, at 44100 Hz.
            loaded.buffer =
                static_cast<std::uint8_t*>(SDL_malloc(sourceBytes * static_cast<size_t>(cvt.len_mult)));
            if (loaded.buffer != nullptr) {
                std::memcpy(loaded.buffer, clip->Samples().data(), sourceBytes);
                cvt.buf = loaded.buffer;
                if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
                    loaded.chunk = Mix_QuickLoad_RAW(loaded.buffer, length);
                }
            }
            if (loaded.chunk == nullptr) {
                Log::ErrorFormat("Audio: unable to convert \"{0}\" ({1})", clip->Name(), SDL_GetError());
            }
        }
    }
    Mix_Chunk* chunk = loaded.chunk;
    // A failed clip is stored too, with a null chunk, so it is neither retried nor logged again.
    _chunks.emplace(clip->Id(), std::move(loaded));
    return chunk;
}

void SdlAudio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!clip) {
        Log::Error("Audio: one-shot without a clip ignored");
        return;
    }
    if (!Opened(false)) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0 && _mixChannels < MaxMixChannels) {
        // Every channel is busy: overlapping one-shots mix, so make room rather than cut one off.
        _mixChannels = std::min(_mixChannels * 2, MaxMixChannels);
        Mix_AllocateChannels(_mixChannels);
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    if (channel < 0) {
        Log::DebugFormat("Audio: no free channel for \"{0}\"", clip->Name());
        return;
    }
    // Volume 0.5 at master 0.5 gives 0.25 of 128, level 32. It is set once as the sound starts, so
    // master changes affect later sounds only.
    const float v = (std::isfinite(volume) ? Clamp01(volume) : 0.0f) * _masterVolume;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudio::SetMasterVolume(float volume) {
    _masterVolume = std::isfinite(volume) ? Clamp01(volume) : 1.0f;
}

}  // namespace Engine
