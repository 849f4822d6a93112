/*
 * Runs the login form as part of the main menu, from the boot scene up to the game screen. Boot
 * registers the scenes and steps the runtime until the menu is the current screen; each test then
 * finds the Login component below the menu's login screen and reads its parts. One test presses
 * start and follows the shared hint as the forms change, one lets a kept login meet a refused
 * connection, and one measures the messages in their boxes at two display sizes. They work on the
 * runtime and log that come from GameTest.
 */
#include "core/GameTestSupport.h"

#include "content/GameScenes.h"
#include "core/Scene.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"
#include "online/OnlineSettings.h"
#include "ui/screens/Login.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/ScreenNavigator.h"

#include <chrono>
#include <thread>

namespace Brisko::Testing {
namespace {

using UI::Screens::MainMenuScreenView;
using UI::Views::Screen;

class LoginCanvasPartTest : public GameTest {
protected:
    // The root is set before a test body runs, so that Boot and OnlineSettings::Load already see
    // the data folder of the source tree.
    LoginCanvasPartTest() { Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data"); }

    // Callers take the navigator's current view straight after this, so the three steps must be
    // enough to get from the boot scene to the main menu. The first two pass a time of zero, which
    // moves the frames on without moving the game's clock.
    void Boot() {
        Content::RegisterGameScenes(*runtime, std::make_shared<Content::GlobalConfig>());
        runtime->Scenes().LoadScene(static_cast<int>(Game::Logic::Core::Scene::Boot));
        runtime->Step(0.0);
        runtime->Step(0.0);
        runtime->Step();
    }
};

TEST_F(LoginCanvasPartTest, TheMainMenusLogInPanelHoldsTheLoginFormAndSharesItsHint) {
    Boot();
    auto* menu =
        dynamic_cast<MainMenuScreenView*>(UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    // The search includes inactive objects, because the login is looked up before start has been
    // pressed.
    UI::Screens::Login* login = menu->LoginScreen()->GetComponentInChildren<UI::Screens::Login>(true);
    ASSERT_NE(login, nullptr);

    menu->StartGameButton()->Press();
    runtime->Step();
    const auto& v = login->GetParts();
    ASSERT_TRUE(v.txtLogHint);
    // The login writes into the menu's own label, so before a form is opened the text found there
    // is still the menu's greeting.
    EXPECT_EQ(v.txtLogHint->GetGameObject()->Name(), "LogHint");
    EXPECT_EQ(v.txtLogHint->GetText(), MainMenuScreenView::LogInHint);
    // The login's start has run: its forms wait for the player's choice.
    EXPECT_FALSE(v.pLogin->ActiveSelf());
    EXPECT_TRUE(v.btnLogin->Interactable());
    login->openLogin();
    EXPECT_TRUE(v.pLogin->ActiveInHierarchy());
    // Problems with a data file are logged with its path, so a log without either path means that
    // both were read without complaint.
    EXPECT_FALSE(log.ContainsText("ui/login.json"));
    EXPECT_FALSE(log.ContainsText("settings/localnet.json"));

    // The greeting belongs to the choice and is gone once a form shows, so it never heads the registration.
    login->openRegistration();
    EXPECT_EQ(v.txtLogHint->GetText(), "");
}

// A kept login starts by itself on the main menu; with the game server away the player goes on to the game
// screen, offline.
TEST_F(LoginCanvasPartTest, AKeptLoginStartsByItselfAndWithTheServerAwayTheGamePlaysOffline) {
    using Game::Logic::Online::OnlinePrefs;
    using Game::Logic::Online::OnlineSession;
    // Only the server address is replaced; the other settings stay as loaded. SetCurrent has to
    // come before Boot, because the kept login connects without waiting for a press.
    Game::Logic::Online::OnlineSettings settings = Game::Logic::Online::OnlineSettings::Load();
    // Nothing listens on port 1: the connection is refused at once.
    settings.SetGameServerBaseUrl("http://127.0.0.1:1/");
    Game::Logic::Online::OnlineSettings::SetCurrent(settings);
    // Email, password and the kept mark together make the state a player leaves behind after an
    // earlier login. They too must be stored before Boot.
    OnlinePrefs::SetText(OnlinePrefs::Email, "player@brisko.test");
    OnlinePrefs::SetText(OnlinePrefs::Password, "pw");
    OnlineSession::KeepLogin();
    Boot();
    auto* menu =
        dynamic_cast<MainMenuScreenView*>(UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    runtime->Step();
    EXPECT_TRUE(menu->LoginScreen()->ActiveInHierarchy()) << "no press on start is needed";
    const auto& v = menu->LoginScreen()->GetComponentInChildren<UI::Screens::Login>(true)->GetParts();
    EXPECT_TRUE(v.pLogin->ActiveInHierarchy());

    // The connection attempt runs in real time, not in game time, so each frame also sleeps for a
    // millisecond. The loop ends as soon as the session is offline, or after 2000 frames, which is
    // at least two seconds; a login that never settles then fails the assertion below instead of
    // blocking the run.
    for (int frame = 0; frame < 2000 && !OnlineSession::Offline(); ++frame) {
        runtime->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(OnlineSession::Offline());
    // Going offline and reaching the game screen are separate steps; these frames give the change
    // of screen time to finish.
    for (int frame = 0; frame < 120; ++frame) {
        runtime->Step();
    }
    EXPECT_EQ(UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView()->Screen(), Screen::Game);
    // An absent server must not cost the player the kept login, which is still there for the next
    // start.
    EXPECT_TRUE(OnlineSession::HasKeptLogin());
}

// Every message the login screen shows fits its box: wrapped at its width, every line within its height, on
// a phone and on a wider tablet.
TEST_F(LoginCanvasPartTest, EveryMessageWrapsInsideItsBox) {
    using Hint = Game::Logic::Online::LoginHint;
    // Each message is paired with the hint it appears in, since the three labels have boxes of
    // their own and a text that fits one may not fit another.
    const std::vector<std::pair<Hint, std::string>> messages = {
        {Hint::Login, "New Update available!\nCheck the Play Store and our social Media channels!"},
        {Hint::Login, "A new round is starting, please restart the app"},
        {Hint::Login, "Ups, something went wrong! Contact us via mail or Telegram!"},
        {Hint::Login, "Your Zorvek Wallet will be created... Just a moment!"},
        {Hint::Login, "Your token balance could not be read.\nPlease try again!"},
        {Hint::Login, MainMenuScreenView::LogInHint},
        {Hint::Wallet,
         "Your wallet has been created.\nPlease secure your private key and import them into the Zorvek "
         "Wallet "
         "if you want!"},
        {Hint::Wallet,
         "Your wallet could not be linked to your account yet.\nKeep your private key safe: we try again at "
         "your next login."},
        {Hint::Wallet,
         "You have received a verification code via mail (check also your spam folder)\nPlease enter it and "
         "confirm your input"},
        {Hint::Wallet, "This email address or device has already been used for registration!"},
        {Hint::Wallet, "Your password contains special characters which are not allowed!"},
        {Hint::Import, "You have already used a Zorvek address!\nPlease import this wallet address!"},
        {Hint::Import,
         "Your imported address does not match your registered address!\nTry again or contact us!"},
        {Hint::Import,
         "This private key is not valid!\nIt must consist of 64 hexadecimal characters (0-9, a-f)."},
    };
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The size has to be set before Boot, so that the screens are laid out for it.
        runtime->GetDisplay().SetSize(width, height);
        Boot();
        auto* menu = dynamic_cast<MainMenuScreenView*>(
            UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
        ASSERT_NE(menu, nullptr);
        menu->StartGameButton()->Press();
        runtime->Step();
        const auto& v = menu->LoginScreen()->GetComponentInChildren<UI::Screens::Login>(true)->GetParts();
        for (const auto& [hint, message] : messages) {
            // Picks the label for the hint. Whatever is neither Login nor Wallet goes to the
            // import label, so a new kind of hint needs its own branch here.
            Engine::UI::Text* label = (hint == Hint::Login    ? v.txtLogHint
                                       : hint == Hint::Wallet ? v.txtLogHint1
                                                              : v.txtLogHintImport)
                                          .Get();
            ASSERT_NE(label, nullptr);
            label->SetText(message);
            const Engine::Vector2 box = label->GetRectTransform()->Size();
            // The text is wrapped at the width of the box, and the resulting number of lines,
            // written breaks included, gives the height that must not exceed the box.
            const size_t lines = label->Lines(box.x).size();
            EXPECT_LE(label->BlockHeight(lines), box.y) << message << " (" << lines << " lines)";
        }
        // Each size gets a fresh start, so the next Boot does not build on the scenes and labels
        // of this one.
        Restart();
    }
}

}  // namespace
}  // namespace Brisko::Testing
