#include "ui/popups/InfoPopupsTestSupport.h"

#include "core/Helpers.h"
#include "core/PlayerSettings.h"
#include "core/Wallet.h"
#include "engine/audio/IAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/runtime/Backend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/SettingsPopupView.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Settings::NumberNotation;
using Settings::PlayerSettings;
using Settings::PlayerSettingsValues;
using UI::Popups::SettingsPopupView;
using UI::Views::Popup;

namespace {

struct SettingsPopupViewTest : Testing::InfoPopupsTest {
    SettingsPopupView* View() { return Registered<SettingsPopupView>(Popup::Settings); }
    const SettingsPopupView::Parts& Parts() { return View()->GetParts(); }
    std::string Shown(const Engine::Ref<Engine::UI::Button>& button) { return button->Label()->GetText(); }
    void OpenFromTheGear() {
        GameScreen()->SettingsButton()->Press();
        Run(0.5);
        ASSERT_TRUE(IsOpen(Popup::Settings));
    }
    float MasterVolume() { return runtime->Backend()->Audio().MasterVolume(); }
    // This run again, now with the headless backend's recording audio.
    void WithAudio() {
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{},
                                                    std::make_unique<Engine::HeadlessBackend>());
        runtime->SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Content::OpenGameStore(dir.Path())));
    }
};

// Each control changes its setting at once, the game shows the change at once, and all of it is there
// after the game was killed and started again.
TEST_F(SettingsPopupViewTest, EachSettingAppliesAtOnceAndSurvivesARestart) {
    WithAudio();
    Boot();
    ShowGameScreen();
    OpenFromTheGear();
    EXPECT_EQ(PlayerSettings::Current(), PlayerSettingsValues{});
    EXPECT_EQ(Shown(Parts().soundButton), "On");
    EXPECT_EQ(Parts().volumeLabel->GetText(), "80%");
    EXPECT_FLOAT_EQ(MasterVolume(), 0.8f);

    Parts().volumeDownButton->Press();
    Parts().volumeDownButton->Press();
    EXPECT_EQ(Parts().volumeLabel->GetText(), "60%");
    EXPECT_FLOAT_EQ(MasterVolume(), 0.6f);
    Parts().soundButton->Press();
    EXPECT_EQ(Shown(Parts().soundButton), "Off");
    EXPECT_FLOAT_EQ(MasterVolume(), 0.0f);
    EXPECT_FALSE(Parts().volumeUpButton->IsInteractable());

    Currencies::Wallet::AddTapCoins(Engine::Decimal(1240000));
    Parts().notationButton->Press();
    EXPECT_EQ(Shown(Parts().notationButton), "1.23e3");
    EXPECT_EQ(GameScreen()->TapCoinsLabel()->GetText(), "1.24e6");
    Parts().notationButton->Press();
    EXPECT_EQ(Shown(Parts().notationButton), "12.3e3");

    Parts().reducedMotionButton->Press();
    EXPECT_EQ(Shown(Parts().reducedMotionButton), "On");
    EXPECT_FLOAT_EQ(PlayerSettings::AnimationSeconds(0.25f), 0.1f);
    Parts().textSizeButton->Press();
    EXPECT_EQ(Shown(Parts().textSizeButton), "125%");
    EXPECT_FLOAT_EQ(Engine::UI::Text::TextScale(), 1.25f);
    EXPECT_EQ(Shown(Parts().smoothEdgesButton), "On");
    EXPECT_TRUE(runtime->GetDisplay().SmoothEdges());
    Parts().smoothEdgesButton->Press();
    EXPECT_EQ(Shown(Parts().smoothEdgesButton), "Off");
    EXPECT_FALSE(runtime->GetDisplay().SmoothEdges());

    // Reduced motion: the sheet's slide ends in 0.1 s instead of 0.25 s.
    View()->CloseButton()->Press();
    Run(0.15);
    EXPECT_FALSE(IsOpen(Popup::Settings));

    const PlayerSettingsValues chosen{false, 60, NumberNotation::Engineering, true, 125, false};
    EXPECT_EQ(PlayerSettings::Current(), chosen);
    KillAndReopen(60);
    WithAudio();
    Boot();
    ShowGameScreen();
    EXPECT_EQ(PlayerSettings::Current(), chosen);
    EXPECT_FLOAT_EQ(MasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::UI::Text::TextScale(), 1.25f);
    EXPECT_FALSE(runtime->GetDisplay().SmoothEdges());
    EXPECT_EQ(GameScreen()->TapCoinsLabel()->GetText(),
              Utils::Helpers::GetFormattedValue(Currencies::Wallet::TapCoins()));
    OpenFromTheGear();
    EXPECT_EQ(Shown(Parts().notationButton), "12.3e3");
    EXPECT_EQ(Parts().volumeLabel->GetText(), "60%");
}

// Stored values a player cannot choose (a damaged or hand-edited store) are logged and read as defaults.
TEST_F(SettingsPopupViewTest, BadStoredValuesFallBackToDefaults) {
    Store().SetInt(PlayerSettings::VolumeKey, 55);
    Store().SetInt(PlayerSettings::NotationKey, 7);
    Store().SetInt(PlayerSettings::TextSizeKey, 300);
    Store().SetInt(PlayerSettings::SoundKey, 0);
    Boot();
    const PlayerSettingsValues expected{false, 80, NumberNotation::Short, false, 100};
    EXPECT_EQ(PlayerSettings::Current(), expected);
    EXPECT_TRUE(log.ContainsText("settings.volume = 55 is out of range"));
    EXPECT_TRUE(log.ContainsText("settings.notation = 7 is out of range"));
    EXPECT_TRUE(log.ContainsText("settings.textSize = 300 is out of range"));
}

}  // namespace
