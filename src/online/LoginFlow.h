#pragma once
// Login, registration and wallet set-up as a state machine without widgets: registration with a mailed
// code, login behind the version and round check, creation of a chain key and address on first login or
// import of the key of the address the server knows, copying of the address and key, and the reading of the
// token balances, after which the game screen is to open. The flow holds what the login screen shows (the
// visible panel, the three hints, the buttons' interactable flags, the fields and the wallet texts) and
// raises an event after each change; the login screen's view mirrors it and passes every typed change in.
//
// Each account keeps its own wallet (AccountWallet). A new key is kept and shown, with its address, before
// the server is asked to bind it; a bind that fails is said so and tried again at the account's next login.
// Changing panels clears the previous panel's fields and every hint; a panel's button is usable whenever
// its request is not running (only a new round, maintenance or an outdated client stop the login until the
// app restarts). The key shows masked until the player reveals it; a copied key leaves the clipboard after
// a minute if it is still there.
//
// A login that reaches the game is kept (OnlineSession) until the player logs out; StartKeptLogin sends it
// again at the next start. When the server cannot be reached, the kept login lets the player play offline
// and goes on trying in the background; once it gets through, the round check and the rest of the login run
// as after a typed one.
//
// Every request and wait is a routine of the flow; Stop() ends them and makes the buttons usable again (the
// background login goes on: it belongs to the game screen the player has entered).

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "zorveksdk/core/SecretBytes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class IClipboard;
}

namespace Brisko::Game::Logic::Online {

// The forms of the login screen; None shows the choice between logging in and registering.
enum class LoginPanel { None, Login, Import, Address, Register, Verify };
// txtLogHint, txtLogHint1 and txtLogHintImport.
enum class LoginHint { Login, Wallet, Import };
// btnLogin, bReg and bVerify.
enum class LoginButton { Login, Register, Verify };
// ifEmail, ifPass, ifPK, ifEmailReg, ifPassReg, ifPassRegConf and ifVeri.
enum class LoginField { Email, Password, Key, EmailReg, PasswordReg, PasswordRegConf, Code };

class LoginFlow {
public:
    // The alphabet of generated keys.
    static constexpr std::string_view glyphs = "abcdef0123456789";
    static constexpr size_t KeyLength = 64;
    // How long a copied private key may stay on the clipboard.
    static constexpr double ClipboardSeconds = 60;
    // On the login form while a kept login runs, and after the player has logged out.
    static constexpr std::string_view KeptLoginText = "Logging you in...";
    static constexpr std::string_view LoggedOutText = "You have logged out.";

    LoginFlow() = default;
    ~LoginFlow();
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;

    // What the screen shows now.
    LoginPanel Panel() const { return _panel; }
    const std::string& Hint(LoginHint hint) const { return _hints[Index(hint)]; }
    bool Interactable(LoginButton button) const { return _interactable[Index(button)]; }
    // The private key's field reads as the empty text: its typing is kept in wiped memory only.
    const std::string& Field(LoginField field) const { return _fields[Index(field)]; }
    // txtAddress and txtPK of the address panel; the key masked until revealed.
    const std::string& AddressText() const { return _addressText; }
    const std::string& KeyText() const { return _keyText; }
    bool KeyRevealed() const { return _keyRevealed; }

    // Raised after the change.
    Engine::Event<LoginPanel> OnPanelChanged;
    Engine::Event<LoginHint, const std::string&> OnHintChanged;
    Engine::Event<LoginButton, bool> OnInteractableChanged;
    Engine::Event<LoginField, const std::string&> OnFieldChanged;
    Engine::Event<> OnWalletTextChanged;
    // The balances have been read (or the server cannot be reached by a kept login): the game screen is to
    // be shown.
    Engine::Event<> OnShowGameScreen;
    // Whether the login form offers to play offline: a typed login found the server unreachable.
    Engine::Event<bool> OnOfflineOfferChanged;
    bool OfflineOffered() const { return _offlineOffered; }

    // What the player typed. Raises no event: the text is already on screen.
    void SetField(LoginField field, std::string_view text);
    // The clipboard copyAddress and copyPK write to; without one, the backend's.
    void SetClipboard(Engine::IClipboard* clipboard) { _clipboard = clipboard; }

    // The login screen's start: the forms hidden, the login button usable, the stored e-mail prefilled.
    void Start();
    // Ends every running request and wait; their buttons are usable again.
    void Stop();
    // Logs in with the kept login, if there is one: the login form shows it running. False when there is
    // none (or a login runs already).
    bool StartKeptLogin();
    // Whether the background login of an offline start is still trying.
    bool Reconnecting() const { return _reconnectCo.IsRunning(); }

    void TryLogin();
    void reg();
    void verify();
    void importPK();
    void copyAddress();
    void copyPK();
    void closeAddressPanel();
    // Shows the private key on the address panel, or masks it again.
    void revealPK();
    void checkWallet();
    void getPlayerCoins();
    void closeGame();
    // Plays the local progress after a typed login found the server unreachable; the login goes on in the
    // background as after an offline start.
    void playOffline();
    // How the player moves between the login and the registration forms.
    void openLogin();
    void openRegistration();

    // Whether the text holds any of the characters a password may not contain.
    static bool hasSpecialChar(std::string_view text);

private:
    template <class E>
    static size_t Index(E value) {
        return static_cast<size_t>(value);
    }

    Engine::Routine<> loginCo();
    // The version and round check (not for the test account), then the login request and what follows.
    Engine::Routine<> loginStepsCo();
    // One login with the stored e-mail and password; notes whether the server could not be reached.
    Engine::Routine<> keptAttemptCo();
    Engine::Routine<> keptLoginCo();
    Engine::Routine<> reconnectCo();
    Engine::Routine<> checkVerCo();
    Engine::Routine<> startLogiCo();
    Engine::Routine<> createWalletCo();
    Engine::Routine<> setWalletCo();
    Engine::Routine<> checkWalletAddressCo();
    Engine::Routine<> playCo();
    Engine::Routine<> checkWalletAmountCo();
    Engine::Routine<> startregCo(std::string email, std::string password);
    Engine::Routine<> checkVerifyCo();
    Engine::Routine<> clearHintsCo();
    Engine::Routine<> clearClipboardCo(zorveksdk::core::SecretBytes copied);

    void Run(Engine::Routine<> routine);
    void StopRoutines();
    // Runs the request of a panel's button: the button is not usable until it ends.
    void RunRequest(LoginButton button, Engine::Routine<> routine);
    void EndRequest(LoginButton button);
    void RefreshButton(LoginButton button);
    void ShowPanel(LoginPanel panel);
    void LeavePanel(LoginPanel panel, LoginPanel next);
    void SetHint(LoginHint hint, std::string text);
    void SetInteractable(LoginButton button, bool interactable);
    void ShowField(LoginField field, std::string_view text);
    void ClearField(LoginField field);
    void ShowWallet(const std::string& address);
    bool IsTestAccount() const;
    Engine::IClipboard* Clipboard() const;
    void Copy(std::string_view hint, std::string_view text);
    // The login is done: kept, and the game screen shown (or, after an offline start, online again).
    void EnterGame();
    void PlayOffline();
    void SetOfflineOffered(bool offered);
    void LoggedOut();

    LoginPanel _panel = LoginPanel::None;
    std::array<std::string, 3> _hints;
    std::array<bool, 3> _interactable{true, true, true};
    std::array<std::string, 7> _fields;
    zorveksdk::core::SecretBytes _typedKey;
    std::string _addressText;
    std::string _keyText;
    bool _keyRevealed = false;
    Engine::IClipboard* _clipboard = nullptr;
    // The running request of each button, other routines, and the clipboard's clearing (which outlives
    // Stop(): leaving the screen must not leave the key on the clipboard).
    std::array<Engine::RoutineHandle, 3> _requests;
    std::vector<Engine::RoutineHandle> _routines;
    Engine::RoutineHandle _clipboardCo;
    // The background login after an offline start; like the clipboard's, it outlives Stop().
    Engine::RoutineHandle _reconnectCo;
    Engine::Subscription _loggedOut;
    // Of the kept login's latest attempt.
    bool _keptAttempt = false;
    bool _unreachable = false;
    bool _entered = false;
    bool _offlineOffered = false;
    // Set by a new round, maintenance or an outdated client: the login waits for the app's restart.
    bool _loginLocked = false;
    bool _prefillEmail = true;
    // The key being created or imported, and the address derived from an imported key.
    zorveksdk::core::SecretBytes _privateKey;
    std::string _importAddress;
};

}  // namespace Brisko::Game::Logic::Online
