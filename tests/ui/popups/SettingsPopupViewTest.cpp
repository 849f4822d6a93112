/*
 * Works the settings popup through its own buttons on the headless game, and checks that each
 * choice reaches the settings, the sound, the display and the labels. A test that measures sound
 * swaps the runtime before Boot, and values meant to be found at the start are stored before Boot
 * as well. After that come the game screen, its gear and the popup. The last test follows the
 * wallet key from the password to the cleared text, then logs out and opens the popup again from
 * the main menu.
 */
#include "ui/popups/InfoPopupsTestSupport.h"

#include "core/Helpers.h"
#include "core/PlayerSettings.h"
#include "core/Wallet.h"
#include "engine/audio/IAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/runtime/Backend.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/AccountWallet.h"
#include "online/OnlineSession.h"
#include "ui/popups/SettingsPopupView.h"
#include "ui/screens/Login.h"
#include "ui/screens/MainMenuScreenView.h"
#include "zorveksdk/core/Wallet.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Settings::NumberNotation;
using Settings::PlayerSettings;
using Settings::PlayerSettingsValues;
using UI::Popups::SettingsPopupView;
using UI::Views::Popup;

namespace {

struct SettingsPopupViewTest : Testing::InfoPopupsTest {
    // Looked up on each call, so the helpers still find the right view after a restart within a
    // test.
    SettingsPopupView* View() { return Registered<SettingsPopupView>(Popup::Settings); }
    const SettingsPopupView::Parts& Parts() { return View()->GetParts(); }
    std::string Shown(const Engine::Ref<Engine::UI::Button>& button) { return button->Label()->GetText(); }
    void OpenFromTheGear() {
        GameScreen()->SettingsButton()->Press();
        // Half a second is enough for the sheet's 0.25 s slide to end.
        Run(0.5);
        ASSERT_TRUE(IsOpen(Popup::Settings));
    }
    float MasterVolume() { return runtime->Backend()->Audio().MasterVolume(); }
    // This run again, now with the headless backend's recording audio.
    void WithAudio() {
        // The old runtime is destroyed first; assigning alone would build the new one while the
        // old one still lived.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{},
                                                    std::make_unique<Engine::HeadlessBackend>());
        // The new runtime is given the store in the same directory, which is how settings saved by
        // an earlier run reach this one.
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

    // Each press takes off 10 points: 80, 70, 60.
    Parts().volumeDownButton->Press();
    Parts().volumeDownButton->Press();
    EXPECT_EQ(Parts().volumeLabel->GetText(), "60%");
    EXPECT_FLOAT_EQ(MasterVolume(), 0.6f);
    // Turning the sound off silences the master volume but keeps the chosen 60, which is checked
    // again after the restart.
    Parts().soundButton->Press();
    EXPECT_EQ(Shown(Parts().soundButton), "Off");
    EXPECT_FLOAT_EQ(MasterVolume(), 0.0f);
    EXPECT_FALSE(Parts().volumeUpButton->IsInteractable());

    // 1240000 reads 1.24e6 in both exponent notations, so the two are told apart by the button's
    // own sample: 1.23e3, then 12.3e3.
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
    // 0.15 s lies between the two slide times, so the popup is closed by now only if the shorter
    // one is in use.
    Run(0.15);
    EXPECT_FALSE(IsOpen(Popup::Settings));

    // In order: sound, volume, notation, reduced motion, text size, smooth edges. Each differs
    // from its default, so a setting lost in the restart cannot pass unnoticed.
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
    // The expected text is formatted from the balance of this moment, so the check does not depend
    // on the exact amount after the restart.
    EXPECT_EQ(GameScreen()->TapCoinsLabel()->GetText(),
              Utils::Helpers::GetFormattedValue(Currencies::Wallet::TapCoins()));
    OpenFromTheGear();
    EXPECT_EQ(Shown(Parts().notationButton), "12.3e3");
    EXPECT_EQ(Parts().volumeLabel->GetText(), "60%");
}

// Stored values a player cannot choose (a damaged or hand-edited store) are logged and read as defaults.
TEST_F(SettingsPopupViewTest, BadStoredValuesFallBackToDefaults) {
    // 55 falls between the steps of 10 that the volume buttons take, so it is refused although it
    // looks like a usable percentage.
    Store().SetInt(PlayerSettings::VolumeKey, 55);
    Store().SetInt(PlayerSettings::NotationKey, 7);
    Store().SetInt(PlayerSettings::TextSizeKey, 300);
    // This one is a valid choice and must be kept: a bad value resets only itself, not its
    // neighbours.
    Store().SetInt(PlayerSettings::SoundKey, 0);
    Boot();
    const PlayerSettingsValues expected{false, 80, NumberNotation::Short, false, 100};
    EXPECT_EQ(PlayerSettings::Current(), expected);
    EXPECT_TRUE(log.ContainsText("settings.volume = 55 is out of range"));
    EXPECT_TRUE(log.ContainsText("settings.notation = 7 is out of range"));
    EXPECT_TRUE(log.ContainsText("settings.textSize = 300 is out of range"));
}

// The wallet key shows only after the account's password, grouped in the mono font, and is gone again when
// the panel or the popup closes; "Log out" forgets the kept login and leads to the main menu's log-in panel,
// whose gear opens the same popup.
TEST_F(SettingsPopupViewTest, TheWalletKeyAsksForThePasswordAndLogOutReturnsToTheLogIn) {
    using Online::OnlinePrefs;
    using Online::OnlineSession;
    const std::string key = "8f1c0b1e2d3a4c5b6a79808172635445362718091a2b3c4d5e6f708192a3b4c5";
    // Derived from the key, so the address expected in the panel belongs to the key kept below.
    const std::string address = zorveksdk::core::Wallet(key).GetAccount().Address().Bech32();
    Boot();
    OnlinePrefs::SetText(OnlinePrefs::Email, "player@brisko.test");
    OnlinePrefs::SetText(OnlinePrefs::Password, "pw 1");
    OnlineSession::KeepLogin();
    // Kept under the same email as the login.
    Online::AccountWallet("player@brisko.test")
        .Keep(zorveksdk::core::SecretBytes::FromHex(key), address, true);
    ShowGameScreen();
    OpenFromTheGear();
    EXPECT_FALSE(Parts().walletPanel->ActiveSelf());
    EXPECT_TRUE(Parts().logOutButton->IsInteractable());

    Parts().walletKeyButton->Press();
    ASSERT_TRUE(Parts().walletPanel->ActiveInHierarchy());
    // A shortened, a lengthened and an empty password: only the whole password may reveal the key.
    for (const char* wrong : {"pw", "pw 12", ""}) {
        Parts().passwordField->SetText(wrong);
        Parts().revealButton->Press();
        Run(0.1);
        EXPECT_EQ(Parts().walletMessage->GetText(), OnlineSession::WrongPasswordText) << wrong;
        EXPECT_EQ(Parts().walletKey->GetText(), "") << wrong;
        EXPECT_EQ(Parts().passwordField->GetText(), "") << "the typed password does not stay";
    }
    Parts().passwordField->SetText("pw 1");
    Parts().revealButton->Press();
    Run(0.1);
    EXPECT_EQ(Parts().walletMessage->GetText(), "");
    // The expected text goes through the same grouping as the label, so the test does not fix
    // where the breaks fall.
    EXPECT_EQ(Parts().walletKey->GetText(), UI::Screens::Login::Grouped("Private Key:\n" + key));
    EXPECT_EQ(Parts().walletAddress->GetText(), UI::Screens::Login::Grouped("Address:\n" + address));
    EXPECT_EQ(Parts().walletKey->GetFontStyle(), Engine::UI::FontStyle::Mono);
    // Going back must empty the label, not just hide the panel around it.
    Parts().backButton->Press();
    EXPECT_FALSE(Parts().walletPanel->ActiveSelf());
    EXPECT_EQ(Parts().walletKey->GetText(), "");
    // Revealed a second time so that the key is on show when the popup itself is closed, the other
    // way out of the panel.
    Parts().walletKeyButton->Press();
    Parts().passwordField->SetText("pw 1");
    Parts().revealButton->Press();
    Run(0.1);
    ASSERT_NE(Parts().walletKey->GetText(), "");
    View()->CloseButton()->Press();
    Run(0.5);
    EXPECT_EQ(Parts().walletKey->GetText(), "") << "closing the popup hides the key";
    // By now the password has been refused and accepted and the key shown twice, so the log covers
    // all these paths.
    EXPECT_FALSE(log.ContainsText(key));
    EXPECT_FALSE(log.ContainsText("pw 1"));

    OpenFromTheGear();
    Parts().logOutButton->Press();
    Run(1);
    EXPECT_FALSE(IsOpen(Popup::Settings));
    EXPECT_FALSE(OnlineSession::HasKeptLogin());
    // Logging out also removes the kept wallet from the store, not only the login.
    EXPECT_FALSE(Store().HasKey("wallet"));
    // The cast gives null if another screen is current, so the check below also proves that the
    // main menu is showing.
    auto* menu = dynamic_cast<UI::Screens::MainMenuScreenView*>(
        UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->LoginScreen()->ActiveInHierarchy());
    EXPECT_FALSE(menu->StartGameButton()->GetGameObject()->ActiveSelf());

    // The popup opened from here shares its state with the game's: with no kept login left, its
    // log-out button is disabled.
    menu->SettingsButton()->Press();
    Run(0.5);
    EXPECT_TRUE(IsOpen(Popup::Settings));
    EXPECT_FALSE(Parts().logOutButton->IsInteractable()) << "nothing to log out of";
}

}  // namespace
