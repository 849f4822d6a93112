/*
 * Checks what an AudioSource sends to the audio output, using the headless backend, which records
 * plays instead of sounding them. Calls on the source show up in that list at once, without
 * stepping the runtime. The second test covers the cases where nothing may be played and a runtime
 * with no output at all.
 */
#include "engine/audio/AudioClip.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

TEST(AudioSource, OneShotsMixThroughTheBackendsAudio) {
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move, because the runtime then owns the backend; the pointer is good only
    // while that runtime lives.
    HeadlessBackend* headless = backend.get();
    Runtime runtime({}, std::move(backend));
    GameObject* pivot = GameObject::Create("AudioSourcePivot");
    auto* source = pivot->AddComponent<AudioSource>();
    source->SetVolume(0.5f);
    auto tap = AudioClip::Click();
    auto chime = AudioClip::Chime();
    source->PlayOneShot(tap);
    // The shot's own volume multiplies the source's: 0.5 * 0.5 is the 0.25 checked below.
    source->PlayOneShot(chime, 0.5f);
    source->PlayOneShot(tap);
    const auto& plays = headless->RecordingAudio().Plays();
    ASSERT_EQ(plays.size(), 3u) << "overlapping one-shots all play";
    EXPECT_EQ(plays[0].clip, tap->Name());
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[1].clip, chime->Name());
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);

    source->SetMute(true);
    source->PlayOneShot(tap);
    EXPECT_EQ(plays.size(), 3u);
}

TEST(AudioSource, DisabledSourcesMissingClipsAndNoBackend) {
    {
        auto backend = std::make_unique<HeadlessBackend>();
        HeadlessBackend* headless = backend.get();
        Runtime runtime({}, std::move(backend));
        LogCapture capture;
        auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
        source->PlayOneShot(nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "AudioSource.PlayOneShot was called with no clip"));
        source->SetEnabled(false);
        source->PlayOneShot(AudioClip::Click());
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Can not play a disabled audio source (s)"));
        source->SetEnabled(true);
        source->Play();  // no clip set
        // One check covers three silent calls: the null clip, the disabled source and Play without
        // a clip.
        EXPECT_TRUE(headless->RecordingAudio().Plays().empty());
        source->SetClip(AudioClip::Whoosh());
        source->Play();
        EXPECT_EQ(headless->RecordingAudio().Plays().size(), 1u);
    }
    Runtime bare;
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    EXPECT_EQ(AudioSource::Output(), nullptr);
    source->PlayOneShot(AudioClip::Click());  // silent, no crash
}
