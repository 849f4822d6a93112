#pragma once
// The login screen's component: it holds the login, import, address, registration and verification panels
// with their fields, buttons and texts, mirrors the login flow (LoginFlow) onto them and passes what the
// player types and presses to the flow. Its operations are the ones the screen's controls are bound to.

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "online/LoginFlow.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {
class Button;
class InputField;
class Text;
}  // namespace Engine::UI

namespace Brisko::UI::Screens {

class Login : public Engine::Component {
public:
    // The scene references, as the screen's builder wires them.
    struct Parts {
        Engine::Ref<Engine::GameObject> pLogin;
        Engine::Ref<Engine::GameObject> pImport;
        Engine::Ref<Engine::GameObject> pAddress;
        Engine::Ref<Engine::GameObject> pReg;
        Engine::Ref<Engine::GameObject> pVerify;
        // The ways in (log in, register), shown while no panel is.
        Engine::Ref<Engine::GameObject> chooser;
        Engine::Ref<Engine::UI::InputField> ifEmail;
        Engine::Ref<Engine::UI::InputField> ifPass;
        Engine::Ref<Engine::UI::InputField> ifPK;
        Engine::Ref<Engine::UI::InputField> ifEmailReg;
        Engine::Ref<Engine::UI::InputField> ifPassReg;
        Engine::Ref<Engine::UI::InputField> ifPassRegConf;
        Engine::Ref<Engine::UI::InputField> ifVeri;
        Engine::Ref<Engine::UI::Button> btnLogin;
        Engine::Ref<Engine::UI::Button> bReg;
        Engine::Ref<Engine::UI::Button> bVerify;
        Engine::Ref<Engine::UI::Text> txtLogHint;
        Engine::Ref<Engine::UI::Text> txtLogHint1;
        Engine::Ref<Engine::UI::Text> txtLogHintImport;
        Engine::Ref<Engine::UI::Text> txtAddress;
        Engine::Ref<Engine::UI::Text> txtPK;
        // Shows or masks the key on the address panel; its label says which.
        Engine::Ref<Engine::UI::Button> btnRevealPK;
        // Under the login form while the server cannot be reached.
        Engine::Ref<Engine::UI::Button> btnPlayOffline;
    };
    static constexpr const char* RevealLabel = "Show key";
    static constexpr const char* MaskLabel = "Hide key";
    // Under the key on the wallet panel.
    static constexpr const char* KeyNote =
        "The private key is your wallet: whoever holds it owns your tokens. Keep it secret and write it "
        "down.";
    // A wallet text as the panel shows it: the caption line as it is, the value after it in groups of four
    // characters, so it wraps between groups and reads in chunks.
    static std::string Grouped(std::string_view text);

    Login();

    // Wires the parts: typing goes to the flow, and they show what the flow holds.
    void SetParts(Parts parts);
    const Parts& GetParts() const { return _parts; }
    Game::Logic::Online::LoginFlow& Flow() { return _flow; }
    // Raised when the balances have been read: the game screen is to be shown.
    Engine::Event<>& OnShowGameScreen() { return _flow.OnShowGameScreen; }

    void TryLogin() { _flow.TryLogin(); }
    void reg() { _flow.reg(); }
    void verify() { _flow.verify(); }
    void importPK() { _flow.importPK(); }
    void copyAddress() { _flow.copyAddress(); }
    void copyPK() { _flow.copyPK(); }
    void closeAddressPanel() { _flow.closeAddressPanel(); }
    void revealPK() { _flow.revealPK(); }
    void checkWallet() { _flow.checkWallet(); }
    void getPlayerCoins() { _flow.getPlayerCoins(); }
    void closeGame() { _flow.closeGame(); }
    void playOffline() { _flow.playOffline(); }
    void openLogin() { _flow.openLogin(); }
    void openRegistration() { _flow.openRegistration(); }

protected:
    void Start() override;
    // Leaving the screen stops the running requests, so their buttons are usable again on return.
    void OnDisable() override;

private:
    using Field = Game::Logic::Online::LoginField;
    using Hint = Game::Logic::Online::LoginHint;
    using Button = Game::Logic::Online::LoginButton;
    using Panel = Game::Logic::Online::LoginPanel;

    const Engine::Ref<Engine::UI::InputField>& FieldOf(Field field) const;
    const Engine::Ref<Engine::UI::Text>& HintOf(Hint hint) const;
    const Engine::Ref<Engine::UI::Button>& ButtonOf(Button button) const;
    void ShowPanel(Panel panel);
    void ShowField(Field field, const std::string& text);
    void ShowHint(Hint hint, const std::string& text);
    void ShowInteractable(Button button, bool interactable);
    void ShowWalletTexts();
    void ShowOfflineOffer(bool offered);
    // Everything the flow holds, at once.
    void ShowAll();

    Game::Logic::Online::LoginFlow _flow;
    Parts _parts;
};

}  // namespace Brisko::UI::Screens
