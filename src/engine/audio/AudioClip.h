#pragma once
// A sound effect: either mono samples we own (synthesised or supplied) or encoded file bytes (WAV, OGG) that
// the audio device decodes when it first plays the clip. Clips are immutable once made; share them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A short generated effect: a tone (or noise) sweeping from startHz to endHz under an attack/release
// envelope.
struct ToneSettings {
    enum class Wave { Sine, Triangle, Square, Noise };
    Wave wave = Wave::Sine;
    float startHz = 880;
    float endHz = 880;
    float seconds = 0.1f;
    float attackSeconds = 0.005f;
    float releaseSeconds = 0.05f;
    float volume = 0.8f;
    // A second, quieter tone an octave up (bell-like when set).
    float overtone = 0;
};

class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;

    // Samples in [-1, 1]; values outside are clamped. An empty clip is allowed (it plays nothing).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate = DefaultSampleRate);
    static std::shared_ptr<const AudioClip> Synthesize(std::string name, const ToneSettings& settings,
                                                       int sampleRate = DefaultSampleRate);
    // Encoded bytes, decoded by the device; bytes it cannot decode play nothing and log an error there.
    static std::shared_ptr<const AudioClip> FromEncoded(std::string name, std::vector<std::uint8_t> bytes);
    // Reads a sound file through Engine::Assets; nullptr with a logged error when it cannot be read.
    static std::shared_ptr<const AudioClip> Load(std::string_view assetPath);

    // The game's generated effects.
    static std::shared_ptr<const AudioClip> Click();
    static std::shared_ptr<const AudioClip> Whoosh();
    static std::shared_ptr<const AudioClip> Chime();

    const std::string& Name() const { return _name; }
    bool IsEncoded() const { return !_encoded.empty(); }
    const std::vector<float>& Samples() const { return _samples; }
    const std::vector<std::uint8_t>& Encoded() const { return _encoded; }
    int SampleRate() const { return _sampleRate; }
    // Length of sample clips; 0 for encoded ones (known only once decoded).
    double DurationSeconds() const;
    std::uint64_t Id() const { return _id; }

private:
    AudioClip(std::string name, std::vector<float> samples, std::vector<std::uint8_t> encoded,
              int sampleRate);

    std::string _name;
    std::vector<float> _samples;
    std::vector<std::uint8_t> _encoded;
    int _sampleRate;
    std::uint64_t _id;
};

}  // namespace Engine
