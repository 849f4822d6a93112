#pragma once
// What the welcome-back, statistic and high-score popups' tests share: the whole game booted with its
// interface on the shipped data, the game screen shown, and the game server moved to a test server on
// loopback. Replies arrive in real time, so StepUntil() steps frames while it waits.

#include "economy/EconomyTestSupport.h"
#include "engine/net/HttpClient.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSettings.h"
#include "online/StubGameServer.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <memory>
#include <string>

namespace Brisko::Testing {

struct InfoPopupsTest : EconomyTest {
    using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

    InfoPopupsTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    UI::Screens::GameScreenView* GameScreen() {
        return dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
    }
    void ShowGameScreen() {
        if (!GameScreen()->IsVisible()) {
            UI::Views::UIMediator::Instance()->ShowGameScreen();
        }
        // The show animations finish.
        Run(1);
    }
    template <class T>
    T* Registered(UI::Views::Popup popup) {
        return dynamic_cast<T*>(Popups::Instance().RegisteredPopup(popup));
    }
    bool IsOpen(UI::Views::Popup popup) {
        UI::Views::View* view = Popups::Instance().RegisteredPopup(popup);
        return view != nullptr && view->IsVisible();
    }

    // The game server's requests go to `baseUrl`, as the stored account.
    void UseGameServer(const std::string& baseUrl) {
        Game::Logic::Online::OnlineSettings settings = Game::Logic::Online::OnlineSettings::Load();
        settings.SetGameServerBaseUrl(baseUrl);
        Game::Logic::Online::OnlineSettings::SetCurrent(settings);
        runtime->SetHttp(std::make_shared<Engine::HttpClient>(settings.Http()));
        using Game::Logic::Online::OnlinePrefs;
        OnlinePrefs::SetText(OnlinePrefs::Email, "player@brisko.test");
        OnlinePrefs::SetText(OnlinePrefs::Password, "pw");
    }
};

}  // namespace Brisko::Testing
