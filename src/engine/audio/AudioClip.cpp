/*
 * Builds clips that hold either samples or encoded bytes, not both. Synthesize renders a tone and
 * hands it to FromSamples, which makes each value finite and in range; Load passes file bytes to
 * FromEncoded, which keeps them undecoded. Each construction takes a new id from one process-wide
 * counter.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine {

namespace {
std::uint64_t NextClipId() {
    // Relaxed order is enough, since only the uniqueness of the number matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
// Generated clips longer than this are cut: effects are short and a bad setting must not allocate gigabytes.
constexpr float MaxSynthSeconds = 10.0f;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, std::vector<std::uint8_t> encoded,
                     int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _encoded(std::move(encoded)),
      _sampleRate(sampleRate),
      _id(NextClipId()) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::ErrorFormat("AudioClip \"{0}\": unsupported sample rate {1}; using {2}", name, sampleRate,
                         DefaultSampleRate);
        sampleRate = DefaultSampleRate;
    }
    for (float& s : samples) {
        // NaN would pass through clamp unchanged, so non-finite samples become silence first.
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    }
    // The constructor is private, which rules out make_shared here.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), {}, sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::Synthesize(std::string name, const ToneSettings& s,
                                                       int sampleRate) {
    const float seconds = std::isfinite(s.seconds) ? std::clamp(s.seconds, 0.0f, MaxSynthSeconds) : 0.0f;
    // The fraction is cut: 0.045 s at 44100 Hz gives 1984 samples.
    const size_t count = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
    std::vector<float> samples(count);
    double phase = 0;
    // A fixed seed keeps generated noise the same on every run.
    std::uint32_t noise = 0x9E3779B9u;
    // The 0.1 ms floor keeps the envelope's divisions away from zero.
    const float attack = std::max(s.attackSeconds, 1e-4f), release = std::max(s.releaseSeconds, 1e-4f);
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float progress = seconds > 0 ? t / seconds : 0;
        // Exponential sweep sounds even to the ear across octaves.
        const float hz = s.startHz > 0 && s.endHz > 0 ? s.startHz * std::pow(s.endHz / s.startHz, progress)
                                                      : Lerp(s.startHz, s.endHz, progress);
        // Phase is summed step by step, in cycles, so a changing pitch bends the wave without
        // jumps. Wrapping it to [0, 1) keeps its precision over long clips.
        phase += static_cast<double>(hz) / sampleRate;
        phase -= std::floor(phase);
        const float p = static_cast<float>(phase);
        float v = 0;
        switch (s.wave) {
            case ToneSettings::Wave::Sine:
                v = std::sin(2 * Pi * p);
                break;
            case ToneSettings::Wave::Triangle:
                // Runs from 1 at p = 0 down to -1 at p = 0.5 and back up.
                v = 4 * std::fabs(p - 0.5f) - 1;
                break;
            case ToneSettings::Wave::Square:
                v = p < 0.5f ? 0.6f : -0.6f;
                break;
            case ToneSettings::Wave::Noise:
                // Xorshift step: a non-zero state never becomes zero, so the noise cannot die out.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit value onto -1 to 1.
                v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                break;
        }
        if (s.overtone > 0) {
            // Two full cycles per phase turn, so the wrap at 1 causes no click.
            v += s.overtone * std::sin(4 * Pi * p);
        }
        // The lowest of full level, attack ramp and release ramp wins, so overlapping ramps need
        // no special case. For the whoosh (0.35 s, attack 0.12, release 0.2) the level is 0.5 at
        // 0.06 s, 1 from 0.12 to 0.15 s, and 0.5 again at 0.25 s.
        const float envelope = std::min({1.0f, t / attack, std::max(0.0f, (seconds - t) / release)});
        samples[i] = v * envelope * s.volume;
    }
    return FromSamples(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::FromEncoded(std::string name, std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) {
        Log::ErrorFormat("AudioClip \"{0}\": no data", name);
        // IsEncoded() tests for bytes, so a clip without them is made as an empty sample clip.
        return FromSamples(std::move(name), {});
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), {}, std::move(bytes), DefaultSampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view assetPath) {
    auto bytes = Assets::ReadBytes(assetPath);
    // An unreadable file gives null, while a readable but empty one gives a silent clip.
    if (!bytes) {
        Log::ErrorFormat("AudioClip: unable to read \"{0}\"", assetPath);
        return nullptr;
    }
    return FromEncoded(std::string(assetPath), std::move(*bytes));
}

double AudioClip::DurationSeconds() const {
    return static_cast<double>(_samples.size()) / static_cast<double>(_sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Click() {
    // Rendered on the first call and shared afterwards, so each call returns the same clip and id.
    static const auto clip =
        Synthesize("click", {ToneSettings::Wave::Triangle, 1800, 900, 0.045f, 0.002f, 0.035f, 0.7f});
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Whoosh() {
    static const auto clip =
        Synthesize("whoosh", {ToneSettings::Wave::Noise, 300, 300, 0.35f, 0.12f, 0.2f, 0.35f});
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Chime() {
    // The overtone lifts the peak to at most 1.35 x 0.6 = 0.81, below the clamp.
    static const auto clip =
        Synthesize("chime", {ToneSettings::Wave::Sine, 1046.5f, 1046.5f, 0.6f, 0.004f, 0.55f, 0.6f, 0.35f});
    return clip;
}

}  // namespace Engine
