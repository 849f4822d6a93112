#pragma once
// The first screen: a start button that uncovers the log-in panel. The log-in panel itself (its form) is
// placed inside `loginScreen` by the account subsystem.

#include "engine/base/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/views/Screen.h"
#include "ui/views/ScreenView.h"

#include <vector>

namespace Brisko::UI::Screens {

class MainMenuScreenView : public Views::ScreenView<Views::Screen> {
public:
    static constexpr const char* LogInHint = "Log in with your Corvalo Multiverse account.";
    // Shown while the store holds sealed values it could not open (see PreferenceStore::SecretsUnreadable).
    static constexpr const char* SecretsUnreadableNotice = "your saved login and wallet could not be opened";
    static constexpr float NoticePadding = 24;

    MainMenuScreenView();

    Views::Screen Screen() const override { return Views::Screen::MainMenu; }

    // Available to a button or the log-in panel: runs the fade to the game screen.
    void openGameScene();

    // Authoring, before the view is created. Only the first two of `hideByLogin` are used.
    void SetStartGameButton(Engine::UI::Button* button) { _startGameButton = button; }
    // Opens the settings popup.
    void SetSettingsButton(Engine::UI::Button* button) { _settingsButton = button; }
    void SetLoginScreen(Engine::GameObject* node) { loginScreen = node; }
    void SetHideByLogin(std::vector<Engine::GameObject*> nodes);
    void SetLogHint(Engine::UI::Text* text) { txtLogHint = text; }
    // Closes the log-in panel back to the menu.
    void SetCloseLoginButton(Engine::UI::Button* button);
    // The box that tells the player about the saved data (hidden while there is nothing to say): how a
    // damaged store was healed, that saving fails, that the sealed values could not be opened.
    void SetNotice(Engine::GameObject* box, Engine::UI::Text* text) {
        _notice = box;
        _noticeText = text;
    }

    Engine::UI::Button* StartGameButton() const { return _startGameButton.Get(); }
    Engine::UI::Button* SettingsButton() const { return _settingsButton.Get(); }
    Engine::GameObject* LoginScreen() const { return loginScreen.Get(); }

protected:
    void OnEnable() override;

private:
    void StartGameButtonClickCallback();
    // The log-in panel without the greeting: it shows what the login has to say.
    void ShowLoginPanel();
    void HideLoginPanel();
    void SetHideByLoginActive(bool active);
    void ShowNotice(bool visible);

    Engine::Ref<Engine::UI::Button> _startGameButton;
    Engine::Ref<Engine::UI::Button> _settingsButton;
    Engine::Ref<Engine::GameObject> loginScreen;
    std::vector<Engine::Ref<Engine::GameObject>> hideByLogin;
    Engine::Ref<Engine::UI::Text> txtLogHint;
    Engine::Ref<Engine::GameObject> _notice;
    Engine::Ref<Engine::UI::Text> _noticeText;
    bool _noticeShown = false;
    float _noticeHeight = 0;  // as authored
    // A kept login runs at the first start; the login asks for its panel after a log-out or a refusal.
    bool _started = false;
    bool _loginWanted = false;
    Engine::Subscription _loginWantedSubscription;
    Engine::Subscription _closeLoginClicked;
};

}  // namespace Brisko::UI::Screens
