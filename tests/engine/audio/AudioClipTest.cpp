/*
 * Tests sound clips as plain sample data, then the headless audio output that records plays in
 * place of sounding them. Clips come from the built-in effects, from tone settings, from raw
 * samples or from encoded bytes, and out-of-range input is expected to be corrected or logged. The
 * log checks need their LogCapture created before the call that logs.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/HeadlessAudio.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Largest absolute sample, so negative swings count too; 0 for a clip without samples.
float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.Samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(AudioClipTest, GeneratedEffectsAreShortAudibleAndFadeOut) {
    for (const auto& clip : {AudioClip::Click(), AudioClip::Whoosh(), AudioClip::Chime()}) {
        SCOPED_TRACE(clip->Name());
        EXPECT_FALSE(clip->IsEncoded());
        EXPECT_GT(clip->DurationSeconds(), 0.02);
        EXPECT_LT(clip->DurationSeconds(), 1.0);
        EXPECT_GT(Peak(*clip), 0.2f);
        EXPECT_LE(Peak(*clip), 1.0f);
        // The envelope ends in silence, so the effect never ends with a click of its own.
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
    }
    // A sine sweep really sweeps: more zero crossings in the second half when it rises.
    auto sweep =
        AudioClip::Synthesize("sweep", {ToneSettings::Wave::Sine, 200, 2000, 0.5f, 0.001f, 0.001f, 1});
    const auto& s = sweep->Samples();
    // Counts sign changes between neighbours, with 0 taken as positive; starting at from + 1 keeps
    // i - 1 inside the range.
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i)
            n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // If the pitch rose evenly from 200 to 2000 Hz, the halves would average 650 and 1550 Hz,
    // about 325 against 775 crossings in 0.25 s each; a steady tone would fail the factor of 2.
    EXPECT_GT(crossings(s.size() / 2, s.size()), crossings(0, s.size() / 2) * 2);
}

TEST(AudioClipTest, BadSettingsAndDataAreTamed) {
    LogCapture log;
    auto clip = AudioClip::FromSamples("loud", {2.0f, -3.0f, std::nanf(""), 0.5f}, 5);
    // Samples are clamped to -1..1 and NaN becomes silence, while 0.5 passes unchanged.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(clip->SampleRate(), AudioClip::DefaultSampleRate);
    EXPECT_TRUE(log.ContainsText("unsupported sample rate 5"));
    auto huge = AudioClip::Synthesize("huge", {ToneSettings::Wave::Sine, 440, 440, 1e9f});
    EXPECT_LE(huge->DurationSeconds(), 10.0);
    // A negative duration still gives a clip, just an empty one.
    auto none = AudioClip::Synthesize("none", {ToneSettings::Wave::Sine, 440, 440, -1});
    EXPECT_TRUE(none->Samples().empty());
    EXPECT_EQ(AudioClip::Load("sounds/missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioClip: unable to read \"sounds/missing.wav\""));
    EXPECT_TRUE(AudioClip::FromEncoded("wav", {'R', 'I', 'F', 'F'})->IsEncoded());
}

TEST(HeadlessAudioTest, RecordsOneShotsWithTheMasterVolume) {
    HeadlessAudio audio;
    audio.PlayOneShot(AudioClip::Click());
    audio.SetMasterVolume(0.5f);
    audio.PlayOneShot(AudioClip::Chime(), 0.5f);
    audio.PlayOneShot(AudioClip::Chime(), 4.0f);
    LogCapture log;
    audio.PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio: one-shot without a clip ignored"));
    ASSERT_EQ(audio.Plays().size(), 3u);
    EXPECT_EQ(audio.Plays()[0].clip, "click");
    EXPECT_FLOAT_EQ(audio.Plays()[0].volume, 1.0f);
    // Volumes are fixed when played: 0.5 x master 0.5 = 0.25, and 4.0 is first limited to 1,
    // giving 0.5.
    EXPECT_FLOAT_EQ(audio.Plays()[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio.Plays()[2].volume, 0.5f);
    audio.ClearPlays();
    EXPECT_TRUE(audio.Plays().empty());
}

}  // namespace
}  // namespace Engine
