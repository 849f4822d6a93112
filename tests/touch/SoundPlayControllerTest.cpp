// Sounds of the headless game through a recording audio device: the configured clip of each type, the
// player's switch, the emitter found again after its object went, the buttons' clicks, and clips that are
// short, soft and end in silence.
#include "economy/EconomyTestSupport.h"

#include "core/LevelPivots.h"
#include "core/PlayerSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/world/AudioSource.h"
#include "touch/ButtonClickSound.h"
#include "touch/SoundPlayController.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <cmath>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Sound::SoundPlayController;
using Sound::SoundType;

namespace {

// Swaps the base fixture's runtime for one on a headless backend whose audio device records plays,
// so tests compare clip names instead of listening. Booting is left to each test, because the
// configuration and interface have to be chosen before it.
struct SoundPlayControllerTest : Testing::EconomyTest {
    SoundPlayControllerTest() {
        auto backend = std::make_unique<Engine::HeadlessBackend>();
        // Taken while the backend is still at hand: the move below passes ownership to the runtime
        // but leaves the object where it is. The pointer owns nothing and is good only as long as
        // this runtime lives.
        audio = &backend->RecordingAudio();
        // Without this reset the assignment would build the new runtime first and destroy the old
        // one after, so two would exist at once.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, std::move(backend));
        runtime->SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Content::OpenGameStore(dir.Path())));
        UseGameClock();
    }
    // Clip names in playing order since the last ClearPlays, so comparing with a list checks order
    // and count together.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& play : audio->Plays()) {
            names.push_back(play.clip);
        }
        return names;
    }
    Engine::HeadlessAudio* audio = nullptr;
};

// Largest distance from zero, so negative swings count too: samples 0.2 and -0.5 give 0.5. No
// samples give 0.
float Peak(const Engine::AudioClip& clip) {
    float peak = 0;
    for (float s : clip.Samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

}  // namespace

TEST_F(SoundPlayControllerTest, FirstItemOfATypeWinsAndAMissingTypeIsReported) {
    // DroneTap is listed twice with different clips. Two plays that both give "coin" rule out the
    // later entry winning as well as the entries taking turns.
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"soundsConfig": {"sounds": [
        {"soundType": "DroneTap", "audioClip": "coin"},
        {"soundType": "DroneTap", "audioClip": "click"},
        {"soundType": "ButtonTap", "audioClip": "click"}]}})"}}));
    SoundPlayController::Instance().PlaySound(SoundType::DroneTap);
    SoundPlayController::Instance().PlaySound(SoundType::DroneTap);
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin", "coin"}));

    // LootSpawn is not in the list above: the error is logged and the count stays at 2, so no
    // other clip is played in its place.
    SoundPlayController::Instance().PlaySound(SoundType::LootSpawn);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unable to find audio clip for type: \"LootSpawn\""));
    EXPECT_EQ(audio->Plays().size(), 2u);
}

TEST_F(SoundPlayControllerTest, DestroyedEmitterIsFoundAgainAndTheSwitchSilencesAll) {
    Boot();
    SoundPlayController::Instance().PlaySound(SoundType::ButtonTap);
    ASSERT_EQ(Played(), (std::vector<std::string>{"click"}));
    Engine::GameObject* carrier = Levels::LevelPivots::Instance()->AudioSourcePivot()->GetGameObject();
    // Only the emitter component is destroyed; its carrier object stays. The frame lets the
    // destruction take effect, and the assertion confirms it, so the next sound cannot come from
    // the old emitter.
    Engine::GameObject::Destroy(carrier->GetComponent<Engine::AudioSource>());
    Frame();
    ASSERT_EQ(carrier->GetComponent<Engine::AudioSource>(), nullptr);
    SoundPlayController::Instance().PlaySound(SoundType::LootSpawn);
    EXPECT_NE(carrier->GetComponent<Engine::AudioSource>(), nullptr) << "a fresh emitter on the pivot";
    EXPECT_EQ(Played(), (std::vector<std::string>{"click", "loot_spawn"}));

    // Current is copied, changed and handed back through Set. The muted play leaves the count at 2
    // and the next one makes it 3, not 4, so a sound asked for while muted is dropped rather than
    // played later.
    Settings::PlayerSettingsValues values = Settings::PlayerSettings::Current();
    values.soundOn = false;
    Settings::PlayerSettings::Set(values);
    SoundPlayController::Instance().PlaySound(SoundType::ButtonTap);
    EXPECT_EQ(audio->Plays().size(), 2u);
    values.soundOn = true;
    Settings::PlayerSettings::Set(values);
    SoundPlayController::Instance().PlaySound(SoundType::ButtonTap);
    EXPECT_EQ(audio->Plays().size(), 3u);
}

TEST_F(SoundPlayControllerTest, EveryButtonClicksWhileEnabledAndTheHouseClinks) {
    // The interface mode and asset root are set before Boot, so that the game starts with its
    // screens and their buttons.
    ui = Content::HeadlessGame::Interface::Shown;
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    Boot();
    std::vector<Engine::UI::Button*> buttons;
    for (Engine::GameObject* root : runtime->Scenes().ActiveScene()->RootObjects()) {
        // Passing true takes in inactive objects, so buttons on screens not yet shown are checked
        // too.
        for (Engine::UI::Button* button : root->GetComponentsInChildren<Engine::UI::Button>(true)) {
            buttons.push_back(button);
        }
    }
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(buttons.size(), 20u);
    for (Engine::UI::Button* button : buttons) {
        EXPECT_NE(button->GetComponent<Sound::ButtonClickSound>(), nullptr)
            << button->GetGameObject()->Name();
    }
    // Searches afresh on each call, because a press can change which buttons are live. Only
    // buttons gathered above are considered; null means none can be pressed.
    auto firstLive = [&] {
        for (Engine::UI::Button* button : buttons) {
            if (button->IsActiveAndEnabled() && button->IsInteractable()) {
                return button;
            }
        }
        return static_cast<Engine::UI::Button*>(nullptr);
    };
    // A button whose click sound is disabled is silent; an enabled one clicks.
    Engine::UI::Button* first = firstLive();
    ASSERT_NE(first, nullptr);
    // Drops whatever was played so far, so the empty list below speaks for this press alone.
    audio->ClearPlays();
    first->GetComponent<Sound::ButtonClickSound>()->SetEnabled(false);
    first->Press();
    EXPECT_TRUE(audio->Plays().empty());
    first->GetComponent<Sound::ButtonClickSound>()->SetEnabled(true);
    // Gives whatever the first press set off a second to finish before a live button is looked for
    // again; it may be a different one.
    Run(1);
    Engine::UI::Button* next = firstLive();
    ASSERT_NE(next, nullptr);
    next->Press();
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));

    // On the game screen a paying touch of the house clinks.
    UI::Views::UIMediator::Instance()->ShowGameScreen();
    // The screen change gets time to finish, and the plays are cleared only afterwards, so the
    // single "coin" can come only from the tap.
    Run(1.5);
    audio->ClearPlays();
    Tap({270, 450});
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin"}));
}

// Checks the clips by their samples, without playing them; the trace names the clip in a failure.
TEST_F(SoundPlayControllerTest, GeneratedClipsAreShortSoftAndEndInSilence) {
    for (const char* name : {"click", "drone_spawn", "drone_tap", "loot_spawn", "coin", "level_up"}) {
        SCOPED_TRACE(name);
        auto clip = SoundPlayController::Instance().ClipFor(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->DurationSeconds(), 0.02);
        EXPECT_LT(clip->DurationSeconds(), 0.8);
        EXPECT_GT(Peak(*clip), 0.1f) << "audible";
        EXPECT_LE(Peak(*clip), 0.6f) << "soft, far from clipping when several overlap";
        // A clip that began or ended far from zero would make the output jump, which is heard as a
        // crackle.
        EXPECT_LT(std::fabs(clip->Samples().front()), 0.02f);
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
    }
}
