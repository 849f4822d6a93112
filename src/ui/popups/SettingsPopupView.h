#pragma once
// The player's settings: sound on or off and its volume, how numbers are written, reduced motion, the
// text size and smooth edges. Each button changes its setting at once (stored and applied) and shows the new
// value.
// Below them the account: "show my wallet key" opens a panel that asks for the account password before it
// shows the key (the texts are emptied again when the panel or the popup closes), and "Log out" forgets the
// kept login and returns to the main menu's log-in panel.

#include "core/PlayerSettings.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <array>
#include <string>

namespace Brisko::UI::Popups {

class SettingsPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    struct Parts {
        Engine::Ref<Engine::UI::Button> soundButton;
        Engine::Ref<Engine::UI::Button> volumeDownButton;
        Engine::Ref<Engine::UI::Button> volumeUpButton;
        Engine::Ref<Engine::UI::Text> volumeLabel;
        Engine::Ref<Engine::UI::Button> notationButton;
        Engine::Ref<Engine::UI::Button> reducedMotionButton;
        Engine::Ref<Engine::UI::Button> textSizeButton;
        Engine::Ref<Engine::UI::Button> smoothEdgesButton;
        // Opens the popup that carries the progress to another device.
        Engine::Ref<Engine::UI::Button> transferButton;
        Engine::Ref<Engine::UI::Button> walletKeyButton;
        Engine::Ref<Engine::UI::Button> logOutButton;
        // The wallet key's panel, over the rows.
        Engine::Ref<Engine::GameObject> walletPanel;
        Engine::Ref<Engine::UI::InputField> passwordField;
        Engine::Ref<Engine::UI::Button> revealButton;
        Engine::Ref<Engine::UI::Button> backButton;
        Engine::Ref<Engine::UI::Text> walletMessage;
        Engine::Ref<Engine::UI::Text> walletAddress;
        Engine::Ref<Engine::UI::Text> walletKey;
    };
    // What the buttons say.
    struct Texts {
        std::string on = "On";
        std::string off = "Off";
        // Short, scientific, engineering.
        std::array<std::string, 3> notations{"1.2K", "1.23e3", "12.3e3"};
    };

    SettingsPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Settings; }

    // Authoring, before the view is created.
    void SetParts(Parts parts) { _parts = std::move(parts); }
    void SetTexts(Texts texts) { _texts = std::move(texts); }
    const Parts& GetParts() const { return _parts; }

    // The wallet key's panel: opened empty; the typed password is checked, then the key shown or the reason
    // not.
    void OpenWalletPanel();
    void CloseWalletPanel();
    void RevealWalletKey();
    void LogOut();

protected:
    void OnEnable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    // Changes the settings through `change` and shows them.
    template <class ChangeFn>
    void Change(ChangeFn change);
    void Show();
    Engine::Routine<> RevealCo(std::string password);

    Parts _parts;
    Texts _texts;
    Engine::RoutineHandle _reveal;
};

}  // namespace Brisko::UI::Popups
