#pragma once
// The login screen's component: registration with a mailed code, login behind the version and round check,
// creation of a chain key and address on first login or import of the key of the address the server knows,
// copying of the address and key, and the reading of the token balances, after which the game screen opens
// (OnShowGameScreen, which the screen navigation answers with UIMediator.ShowGameScreen()).
// Every request and wait is a routine on this component; the buttons' interactable flags keep a request from
// being started twice.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>

namespace Engine {
class IClipboard;
namespace UI {
class Button;
class InputField;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Brisko::Game::Logic::Online {

// The scene references of the login screen, as the screen's builder wires them.
struct LoginViews {
    Engine::Ref<Engine::GameObject> pLogin;
    Engine::Ref<Engine::GameObject> pImport;
    Engine::Ref<Engine::GameObject> pAddress;
    Engine::Ref<Engine::GameObject> pReg;
    Engine::Ref<Engine::GameObject> pVerify;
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
};

class Login : public Engine::Component {
public:
    // The alphabet of generated keys.
    static constexpr std::string_view glyphs = "abcdef0123456789";
    static constexpr size_t KeyLength = 64;

    // Raised when the balances have been read: the game screen is to be shown.
    Engine::Event<> OnShowGameScreen;

    void SetViews(LoginViews views) { _views = std::move(views); }
    const LoginViews& Views() const { return _views; }
    // The clipboard copyAddress and copyPK write to; without one, the backend's.
    void SetClipboard(Engine::IClipboard* clipboard) { _clipboard = clipboard; }

    void TryLogin();
    void reg();
    void verify();
    void importPK();
    void copyAddress();
    void copyPK();
    void closeAddressPanel();
    void checkWallet();
    void getPlayerCoins();
    void closeGame();
    // How the player moves between the login and the registration forms.
    void openLogin();
    void openRegistration();

    // Whether the text holds any of the characters a password may not contain.
    static bool hasSpecialChar(std::string_view text);

protected:
    void Start() override;
    // Leaving the screen stops the running requests, so their buttons are usable again on return.
    void OnDisable() override;

private:
    Engine::Routine<> checkVerCo();
    Engine::Routine<> startLogiCo();
    Engine::Routine<> createWalletCo();
    Engine::Routine<> setWalletCo();
    Engine::Routine<> checkWalletAddressCo();
    Engine::Routine<> checkWalletAmountCo();
    Engine::Routine<> startregCo(std::string email, std::string password);
    Engine::Routine<> checkVerifyCo();
    Engine::Routine<> clearHintsCo();

    bool IsTestAccount() const;
    Engine::IClipboard* Clipboard() const;
    void Copy(std::string_view hint, std::string_view key);

    LoginViews _views;
    Engine::IClipboard* _clipboard = nullptr;
    // The key being created or imported, and the address derived from an imported key.
    std::string _privateKey;
    std::string _importAddress;
};

}  // namespace Brisko::Game::Logic::Online
