/*
 * Keeps the login screen as plain state (panel, fields, hints, button flags) and tells listeners
 * through events what to draw, without touching a widget. A login goes from the version check
 * through the login request and the account's wallet to the balances, and succeeds in EnterGame.
 * The steps in between report through _unreachable and _entered; the routine around them, loginCo,
 * keptLoginCo or reconnectCo, reads the flags and decides whether to offer offline play, start it
 * or try again. ShowPanel clears the hints, so a hint for a new panel is set after the switch.
 */
#include "online/LoginFlow.h"

#include "core/DataStorage.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/device/IClipboard.h"
#include "engine/device/SecureRandom.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Runtime.h"
#include "online/AccountWallet.h"
#include "online/BalanceReader.h"
#include "online/GameServer.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"
#include "online/OnlineSettings.h"
#include "online/ReplyGrammar.h"
#include "online/RoundReset.h"
#include "online/SecretText.h"
#include "zorveksdk/core/Wallet.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

namespace Brisko::Game::Logic::Online {

namespace {

using zorveksdk::core::SecretBytes;

// The pause between the login's steps, and before the hints clear after a copy.
constexpr double StepSeconds = 2;
// Two hexadecimal digits make one byte, so a key of 64 digits is held as 32 bytes.
constexpr size_t KeyBytes = LoginFlow::KeyLength / 2;
// The three UTF-8 bytes of one bullet character, drawn in place of each digit of a hidden key.
constexpr std::string_view Bullet = "\xE2\x80\xA2";
// Shared by startLogiCo and createWalletCo, the two places that can find a different address bound
// to the account.
constexpr std::string_view AlreadyUsed =
    "You have already used a Zorvek address!\nPlease import this wallet address!";
// The promised new try is made by startLogiCo, which asks about the binding again while the kept
// wallet is not marked as bound.
constexpr std::string_view NotBound =
    "Your wallet could not be linked to your account yet.\nKeep your private key safe: we try again at your "
    "next login.";

// How often the balances are asked for before the player is told they could not be read.
constexpr int BalanceAttempts = 3;

// Lowers single bytes so that e-mail addresses compare without regard to case. The unsigned char
// matters: std::tolower is undefined for the negative values that bytes above 127 have in a signed
// char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The key and address of a recovery phrase's first account; false (nothing changed) for a phrase that is not
// valid.
bool KeyOfPhrase(const SecretBytes& phrase, SecretBytes& privateKey, std::string& address) {
    try {
        zorveksdk::core::Wallet wallet = zorveksdk::core::Wallet::DeriveFromMnemonic(AsText(phrase), 0);
        address = wallet.GetAccount().Address().Bech32();
        // Cut to 32 bytes, the same length importPK decodes from a typed key, so the steps after
        // it need not know which form was entered.
        privateKey = wallet.GetPrivateKey().Prefix(KeyBytes);
        return true;
    } catch (const std::exception& error) {
        Engine::Log::WarningFormat("Unable to derive a key from the recovery phrase: {0}", error.what());
        return false;
    }
}

// The fields each panel holds, cleared when the player leaves it.
std::vector<LoginField> FieldsOf(LoginPanel panel) {
    // Register and Verify share three fields, because the verification sends the registration's
    // e-mail and password again. Without a default label the compiler can warn when a new panel is
    // not handled here.
    switch (panel) {
        case LoginPanel::Login:
            return {LoginField::Email, LoginField::Password};
        case LoginPanel::Import:
            return {LoginField::Key};
        case LoginPanel::Register:
            return {LoginField::EmailReg, LoginField::PasswordReg, LoginField::PasswordRegConf};
        case LoginPanel::Verify:
            return {LoginField::EmailReg, LoginField::PasswordReg, LoginField::PasswordRegConf,
                    LoginField::Code};
        case LoginPanel::None:
        case LoginPanel::Address:
            break;
    }
    return {};
}

// The button of a panel's form.
std::optional<LoginButton> ButtonOf(LoginPanel panel) {
    // Import has no entry because importPK starts its routine through Run, not as a button's
    // request. For a panel without one, ShowPanel leaves the button flags alone.
    switch (panel) {
        case LoginPanel::Login:
            return LoginButton::Login;
        case LoginPanel::Register:
            return LoginButton::Register;
        case LoginPanel::Verify:
            return LoginButton::Verify;
        case LoginPanel::None:
        case LoginPanel::Import:
        case LoginPanel::Address:
            break;
    }
    return std::nullopt;
}

}  // namespace

LoginFlow::~LoginFlow() {
    // These two handles are in neither _requests nor _routines, so StopRoutines does not reach
    // them. The routines work on this object's members and must be stopped before those are
    // destroyed.
    _clipboardCo.Stop();
    _reconnectCo.Stop();
    StopRoutines();
}

bool LoginFlow::hasSpecialChar(std::string_view text) {
    // Multi-byte UTF-8 characters are compared as whole sequences.
    static constexpr std::string_view specials[] = {
        "\\", "|", "!", "#",        "$",        "%", "&",        "/",        "(",
        ")",  "=", "?", "\xC2\xBB", "\xC2\xAB", "@", "\xC2\xA3", "\xC2\xA7", "\xE2\x82\xAC",
        "{",  "}", ".", "-",        ";",        "'", "<",        ">",        "_",
        ","};
    for (std::string_view special : specials) {
        // Searches for the complete sequence: "€" is refused for its three bytes together, while
        // "é" (C3 A9) passes. An empty password gives false and is left to the check at the end of
        // reg.
        if (text.find(special) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// State and its events

void LoginFlow::SetField(LoginField field, std::string_view text) {
    // The typed key goes into SecretBytes and not into the _fields strings, so its slot there
    // stays empty and code that needs the key has to read _typedKey.
    if (field == LoginField::Key) {
        _typedKey = SecretBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return;
    }
    _fields[Index(field)] = std::string(text);
}

// For changes made by the flow itself: SetField alone raises no event. For the Key field the event
// carries the empty _fields slot, so a key does not travel through it.
void LoginFlow::ShowField(LoginField field, std::string_view text) {
    SetField(field, text);
    OnFieldChanged.Invoke(field, _fields[Index(field)]);
}

void LoginFlow::ClearField(LoginField field) {
    ShowField(field, {});
}

void LoginFlow::ShowPanel(LoginPanel panel) {
    // Asking for the panel already shown changes nothing, so its fields and hints survive. A
    // caller that wants them cleared, such as LoggedOut, has to do so itself.
    if (_panel == panel) {
        return;
    }
    // The old panel is emptied first, then _panel changes, and the event comes last, so its
    // listeners find the new panel's fields, hints and button in place.
    LeavePanel(_panel, panel);
    _panel = panel;
    // Leaving the login panel cleared its e-mail, so the stored one is put back, unless Start
    // turned this off.
    if (panel == LoginPanel::Login && _prefillEmail) {
        ShowField(LoginField::Email, OnlinePrefs::GetText(OnlinePrefs::Email));
    }
    // Worked out anew on entry, because a request may still be running or the login may have been
    // locked while another panel was shown.
    if (std::optional<LoginButton> button = ButtonOf(panel)) {
        RefreshButton(*button);
    }
    OnPanelChanged.Invoke(panel);
}

void LoginFlow::LeavePanel(LoginPanel panel, LoginPanel next) {
    // The verification form goes on with the registration's e-mail and password.
    if (!(panel == LoginPanel::Register && next == LoginPanel::Verify)) {
        // Any other change of panel empties what was typed, so passwords and a typed key do not
        // wait in a hidden form.
        for (LoginField field : FieldsOf(panel)) {
            ClearField(field);
        }
    }
    // The offer belongs to the login attempt that failed on this panel and is withdrawn with it.
    SetOfflineOffered(false);
    if (panel == LoginPanel::Address) {
        // Back to hidden before the text is cleared, so the next wallet shown starts with its key
        // masked.
        _keyRevealed = false;
        ShowWallet({});
    }
    // Every hint, even one the flow never wrote (the main menu's greeting shares the login hint).
    for (LoginHint hint : {LoginHint::Login, LoginHint::Wallet, LoginHint::Import}) {
        SetHint(hint, "");
    }
}

void LoginFlow::SetHint(LoginHint hint, std::string text) {
    _hints[Index(hint)] = std::move(text);
    OnHintChanged.Invoke(hint, _hints[Index(hint)]);
}

void LoginFlow::SetInteractable(LoginButton button, bool interactable) {
    _interactable[Index(button)] = interactable;
    OnInteractableChanged.Invoke(button, interactable);
}

void LoginFlow::RefreshButton(LoginButton button) {
    // The lock concerns the login button alone. After a maintenance reply the request has ended,
    // yet the button stays off because _loginLocked is set.
    const bool locked = button == LoginButton::Login && _loginLocked;
    SetInteractable(button, !_requests[Index(button)].IsRunning() && !locked);
}

void LoginFlow::ShowWallet(const std::string& address) {
    // Builds both texts afresh on each call: an empty address clears them, and otherwise the key
    // line holds the digits or 64 bullets, depending on _keyRevealed. The address is the caller's,
    // while the key comes from the current account, so the two must belong together.
    _addressText = address.empty() ? std::string() : "Address:\n" + address;
    _keyText.clear();
    if (!address.empty()) {
        _keyText = "Private Key:\n";
        if (_keyRevealed) {
            // AsText is applied to the temporary that HexDigits returns, which lives to the end of
            // this statement and so is still there while its text is appended.
            _keyText += AsText(HexDigits(AccountWallet::Current().Key()));
        } else {
            for (size_t i = 0; i < KeyLength; ++i) {
                _keyText += Bullet;
            }
        }
    }
    OnWalletTextChanged.Invoke();
}

void LoginFlow::Run(Engine::Routine<> routine) {
    // Handles of finished routines are dropped on each start, or the list would grow with every
    // copy or import.
    std::erase_if(_routines, [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    _routines.push_back(Engine::Runtime::Current().Routines().Start(std::move(routine), this));
}

void LoginFlow::RunRequest(LoginButton button, Engine::Routine<> routine) {
    // The button goes off before Start. Were a routine to finish within that call, its EndRequest
    // would switch the button on, and disabling it afterwards would leave it off with nothing
    // running.
    SetInteractable(button, false);
    _requests[Index(button)] = Engine::Runtime::Current().Routines().Start(std::move(routine), this);
}

void LoginFlow::EndRequest(LoginButton button) {
    // Called as the request's last step: it still counts as running until it returns.
    _requests[Index(button)] = {};
    RefreshButton(button);
}

void LoginFlow::Start() {
    ShowPanel(LoginPanel::None);
    SetInteractable(LoginButton::Login, true);
    // The callback captures this object, so the subscription must not outlive the flow.
    _loggedOut = OnlineSession::OnLoggedOut().Subscribe([this] { LoggedOut(); });

    // Only a deployment that sends the owner's share from the game keeps the shop's key; older versions
    // copied it into every player's store.
    const ShopSettings& shop = OnlineSettings::Current().Shop();
    if (shop.SendsOwnerShare()) {
        OnlinePrefs::SetText(OnlinePrefs::Pkw1, shop.pkw1);
        OnlinePrefs::SetText(OnlinePrefs::Pkw2, shop.pkw2);
    } else {
        OnlinePrefs::Delete(OnlinePrefs::Pkw1);
        OnlinePrefs::Delete(OnlinePrefs::Pkw2);
    }

    // A "1" in Cfg is used up by one start. It also turns _prefillEmail off, because ShowPanel
    // would otherwise fill in the stored e-mail as soon as the login panel opens.
    if (OnlinePrefs::GetText(OnlinePrefs::Cfg) == "1") {
        OnlinePrefs::SetText(OnlinePrefs::Cfg, "0");
        _prefillEmail = false;
    } else if (std::string email = OnlinePrefs::GetText(OnlinePrefs::Email); !email.empty()) {
        ShowField(LoginField::Email, email);
    }
}

void LoginFlow::StopRoutines() {
    // _requests has one fixed slot for each button, so its handles are stopped in place; _routines
    // is a list and is emptied.
    for (Engine::RoutineHandle& request : _requests) {
        request.Stop();
    }
    for (Engine::RoutineHandle& routine : _routines) {
        routine.Stop();
    }
    _routines.clear();
}

void LoginFlow::Stop() {
    // The background login and the pending clearing of the clipboard go on, as StopRoutines does
    // not hold them. The stopped requests will not reach EndRequest, so the buttons are enabled
    // here. That does not lift a login lock, which TryLogin tests for itself.
    StopRoutines();
    for (LoginButton button : {LoginButton::Login, LoginButton::Register, LoginButton::Verify}) {
        SetInteractable(button, true);
    }
}

bool LoginFlow::IsTestAccount() const {
    // Reads the stored e-mail, so TryLogin stores the typed one before starting loginCo. With no
    // address configured the answer is false, whatever is stored.
    const std::string& testEmail = OnlineSettings::Current().TestAccount().email;
    return !testEmail.empty() && Lower(OnlinePrefs::GetText(OnlinePrefs::Email)) == Lower(testEmail);
}

void LoginFlow::openLogin() {
    ShowPanel(LoginPanel::Login);
}

void LoginFlow::openRegistration() {
    ShowPanel(LoginPanel::Register);
}

// Login

void LoginFlow::TryLogin() {
    // Tested here as well as on the button, so a call that does not come from the button cannot
    // start a second login or get past the lock.
    if (_loginLocked || _requests[Index(LoginButton::Login)].IsRunning()) {
        return;
    }
    // References into _fields, not copies: nothing may clear these fields before both have been
    // stored below.
    const std::string& email = Field(LoginField::Email);
    const std::string& password = Field(LoginField::Password);
    if (email.empty() && password.empty()) {
        SetHint(LoginHint::Login, "Check your Inputs!");
        return;
    }
    // A typed login replaces the kept one; it is kept in turn once it reaches the game.
    SetOfflineOffered(false);
    OnlinePrefs::Delete(OnlineSession::KeptLoginKey);
    // Both are stored before the request starts, because loginStepsCo picks its path by the stored
    // e-mail.
    OnlinePrefs::SetText(OnlinePrefs::Email, email);
    OnlinePrefs::SetText(OnlinePrefs::Password, password);
    RunRequest(LoginButton::Login, loginCo());
}

// The kept login

bool LoginFlow::StartKeptLogin() {
    // Returns false when nothing was started. A running reconnectCo counts as busy too: it tries
    // the same login and uses the same outcome flags, which two attempts at once would overwrite.
    if (!OnlineSession::HasKeptLogin() || _loginLocked || _requests[Index(LoginButton::Login)].IsRunning() ||
        _reconnectCo.IsRunning()) {
        return false;
    }
    ShowPanel(LoginPanel::Login);
    SetHint(LoginHint::Login, std::string(KeptLoginText));
    RunRequest(LoginButton::Login, keptLoginCo());
    return true;
}

Engine::Routine<> LoginFlow::keptAttemptCo() {
    // Marks the attempt as one with the kept login, so startLogiCo knows that a refusal concerns
    // it. The outcome flags are cleared first, or the result of an earlier attempt would be read
    // as this one's.
    _keptAttempt = true;
    _unreachable = false;
    _entered = false;
    co_await loginStepsCo();
    _keptAttempt = false;
}

Engine::Routine<> LoginFlow::keptLoginCo() {
    co_await keptAttemptCo();
    // Only a server that gave no service leads straight into offline play. After a refusal or a
    // form to fill in, the player stays with the panel and its hint.
    if (_unreachable && !_entered) {
        PlayOffline();
    }
    EndRequest(LoginButton::Login);
}

void LoginFlow::PlayOffline() {
    // The local progress is the player's: play it, and log in once the server answers.
    OnlineSession::SetOffline(true);
    _reconnectCo = Engine::Runtime::Current().Routines().Start(reconnectCo(), this);
    OnShowGameScreen.Invoke();
}

void LoginFlow::SetOfflineOffered(bool offered) {
    // Raises the event on a real change only, so LeavePanel and TryLogin can withdraw an offer
    // without checking whether there is one.
    if (_offlineOffered != offered) {
        _offlineOffered = offered;
        OnOfflineOfferChanged.Invoke(offered);
    }
}

void LoginFlow::playOffline() {
    // Works only while the offer stands, and withdraws it first, so a second press does nothing. A
    // running reconnectCo means offline play has begun already.
    if (_offlineOffered && !_reconnectCo.IsRunning()) {
        SetOfflineOffered(false);
        PlayOffline();
    }
}

Engine::Routine<> LoginFlow::reconnectCo() {
    // Waits before the first attempt too, since the server has just failed to answer. The wait
    // grows by a factor after each failure up to a limit: a first wait of 5, a factor of 2 and a
    // limit of 30 would give 5, 10, 20, 30, 30.
    double wait = OnlineSession::RetryFirstSeconds;
    for (;;) {
        co_await Engine::WaitForSeconds{wait};
        co_await keptAttemptCo();
        // EnterGame has already ended the offline state, so there is nothing left to do.
        if (_entered) {
            co_return;
        }
        if (!_unreachable) {
            // Refused, a new round, or a form to fill in: the player sees it on the log-in panel.
            OnlineSession::SetOffline(false);
            OnlineSession::OnLoginWanted().Invoke();
            co_return;
        }
        wait = std::min(wait * OnlineSession::RetryFactor, OnlineSession::RetryMaxSeconds);
    }
}

void LoginFlow::EnterGame() {
    // The common end of login, import and Play on the new wallet's panel. _entered tells the
    // routine waiting on the steps that they succeeded. If the game is already running offline, a
    // background login just drops the offline state instead of showing the screen again.
    _entered = true;
    OnlineSession::KeepLogin();
    OnlineSession::SendQueuedScore();
    if (OnlineSession::Offline()) {
        // The game screen shows already.
        OnlineSession::SetOffline(false);
    } else {
        OnShowGameScreen.Invoke();
    }
}

void LoginFlow::LoggedOut() {
    // The routines are stopped before anything is shown, so a late reply cannot write a hint or
    // enter the game after the logout.
    _reconnectCo.Stop();
    StopRoutines();
    _loginLocked = false;
    ShowPanel(LoginPanel::Login);
    // Needed because ShowPanel does nothing when the login panel is already up, and the password
    // would then stay. The hint follows the panel for the opposite case, where the switch clears
    // it.
    ClearField(LoginField::Password);
    SetHint(LoginHint::Login, std::string(LoggedOutText));
    RefreshButton(LoginButton::Login);
}

Engine::Routine<> LoginFlow::loginCo() {
    // Cleared at the start of the attempt, since an earlier one may have left either flag set.
    _unreachable = false;
    _entered = false;
    co_await loginStepsCo();
    // The typed login and password are stored: the background login can go on with them.
    SetOfflineOffered(_unreachable && !_entered);
    EndRequest(LoginButton::Login);
}

Engine::Routine<> LoginFlow::loginStepsCo() {
    // The test account goes straight to the login request, so maintenance, an outdated app or a
    // new round does not hold it up.
    if (IsTestAccount()) {
        co_await startLogiCo();
    } else {
        co_await checkVerCo();
    }
}

Engine::Routine<> LoginFlow::checkVerCo() {
    // Leaves the button to the routine that called it and reports through flags instead:
    // _unreachable permits offline play, _loginLocked keeps the button off once the request has
    // ended.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::VersionCheck()};
    if (reply.transportFailed) {
        _unreachable = true;
        SetHint(LoginHint::Login, "Error...\nCode: 22S000");
        co_return;
    }
    Engine::Log::Debug(reply.text);
    VersionReply version = ReplyGrammar::ReadVersion(reply.text);
    if (version.kind == VersionReply::Kind::Maintenance) {
        // The server cannot serve the game for now: as for one that cannot be reached, the local progress
        // plays meanwhile.
        _unreachable = true;
        // TryLogin and StartKeptLogin respect the lock, but reconnectCo does not test it, so a
        // background login keeps trying through the maintenance and gets in when it is over.
        // LoggedOut lifts the lock.
        _loginLocked = true;
        SetHint(LoginHint::Login, "Maintenance work!");
        co_return;
    }
    Engine::Log::Debug(version.logText);
    if (version.kind == VersionReply::Kind::Outdated) {
        // Locked without _unreachable: the server did answer, so no offline play is offered, and
        // trying again with the same app would not help.
        _loginLocked = true;
        SetHint(LoginHint::Login,
                "New Update available!\nCheck the Play Store and our social Media channels!");
        co_return;
    }
    // Returns before the rounds are compared, so a reply without a readable round cannot start a
    // reset. There is no lock here, and the player may try again.
    if (version.kind == VersionReply::Kind::Unreadable) {
        Engine::Log::Warning("Unable to read the round from the version reply");
        SetHint(LoginHint::Login, "Ups, something went wrong! Contact us via mail or Telegram!");
        co_return;
    }
    // With round 7 stored and 7 in the reply, the login goes on. An 8 leads to the reset below and
    // is stored, so the check passes after the restart.
    if (version.round == OnlinePrefs::GetInt(OnlinePrefs::RoundVersion)) {
        co_await startLogiCo();
        co_return;
    }
    // The new round is stored below, so another press would find the rounds equal and log in
    // without the restart. The lock prevents that.
    _loginLocked = true;
    {
        // The reset and the round it belongs to are kept together: a reset is never lost nor repeated.
        Storage::DataStorage::Action action;
        RoundReset::Run();
        OnlinePrefs::SetInt(OnlinePrefs::RoundVersion, version.round);
    }
    SetHint(LoginHint::Login, "A new round is starting, please restart the app");
}

Engine::Routine<> LoginFlow::startLogiCo() {
    // Goes on from an accepted login to the account's wallet: none yet leads to its creation, an
    // unbound one to its binding, a bound one directly to the balances.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Login()};
    if (reply.transportFailed) {
        _unreachable = true;
        SetHint(LoginHint::Login, "Error...Code: 22DW001");
        co_return;
    }
    // Limited to the kept login because TryLogin has already deleted it before sending a typed
    // one.
    if (reply.text == "2" && _keptAttempt) {
        // The password changed or the account is gone: the kept login is no use any more.
        Engine::Log::Warning("The game server refused the kept login: it is forgotten");
        OnlineSession::ForgetLogin();
    }
    // The replies are matched as exact text: "1" accepts, "2" refuses the credentials, and the
    // rest is reported as a general error.
    if (reply.text != "1") {
        SetHint(LoginHint::Login, reply.text == "2"
                                      ? "Wrong Password or Email address!"
                                      : "Ups, something went wrong! Contact us via mail or Telegram!");
        co_return;
    }
    SetHint(LoginHint::Login, "Just a moment...");
    AccountWallet account = AccountWallet::Current();
    if (IsTestAccount()) {
        // The test account's wallet is the configured one, in the test account's own slot.
        const TestAccountSettings& test = OnlineSettings::Current().TestAccount();
        SecretBytes key(KeyBytes);
        // The key is kept only if the setting decodes into the 32-byte buffer. It is kept as
        // bound, so the test account skips the binding check below.
        if (Engine::Hex::DecodeTo(test.privateKey, key.Span())) {
            account.Keep(key, test.address, true);
        }
    }
    // The requests that name an address ("201", "297") send this account's, never another's.
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, account.Address());
    // A newly made wallet ends on its own panel instead of in the game, so the player can save the
    // key first; Play there goes on through playCo.
    if (!account.Exists()) {
        co_await createWalletCo();
        co_return;
    }
    if (!account.IsBound()) {
        // Its key was shown when it was made; the server has yet to bind it, unless the answer was lost.
        GameServerReply bound = co_await GameServerCall{GameServerRequest::ReadBoundAddress()};
        // Failing to ask about the binding does not stop the login: the player is warned and the
        // balances are still requested. The wallet stays unbound, so the next login asks again.
        if (bound.transportFailed) {
            SetHint(LoginHint::Login, "Error...\nCode: 22S001");
            SetHint(LoginHint::Wallet, std::string(NotBound));
        } else if (bound.text == account.Address()) {
            // The server already holds this address, so an earlier binding worked and just its
            // answer was missed. Nothing is sent again.
            account.MarkBound();
        } else if (bound.text != "0") {
            // Another address was bound meanwhile: the key kept here stays, the player imports that one.
            ShowPanel(LoginPanel::Import);
            SetHint(LoginHint::Import, std::string(AlreadyUsed));
            co_return;
        } else {
            // "0" means that no address is bound yet, so the kept one is offered again.
            co_await setWalletCo();
        }
    }
    co_await Engine::WaitForSeconds{StepSeconds};
    co_await checkWalletAmountCo();
}

// Wallet creation and binding

Engine::Routine<> LoginFlow::createWalletCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::ReadBoundAddress()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Login, "Error...\nCode: 22S001");
        co_return;
    }
    // Text other than "0" is taken as the bound address, and no new key is made beside it. If
    // AdoptLegacy accepts that address, the player goes on without an import.
    if (reply.text != "0") {
        AccountWallet account = AccountWallet::Current();
        if (account.AdoptLegacy(reply.text)) {
            // startLogiCo stored the address before the adoption, when the account had no wallet
            // yet, so it is written again here.
            OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, account.Address());
            co_await Engine::WaitForSeconds{StepSeconds};
            co_await checkWalletAmountCo();
            co_return;
        }
        ShowPanel(LoginPanel::Import);
        SetHint(LoginHint::Import, std::string(AlreadyUsed));
        co_return;
    }
    SetHint(LoginHint::Login, "Your Zorvek Wallet will be created... Just a moment!");
    co_await Engine::WaitForSeconds{StepSeconds};

    // 64 characters drawn uniformly from the 16 of `glyphs` are the hexadecimal digits of 32 random bytes.
    SecretBytes key(KeyBytes);
    Engine::SecureRandom::Fill(key.Span());
    const std::string address = AccountWallet::AddressOf(key);
    // Returns before anything is kept, so no key is stored without its address.
    if (address.empty()) {
        co_return;
    }
    // Kept and shown before the server hears of it: a bind that fails never loses a key nobody saw.
    AccountWallet::Current().Keep(key, address, false);
    // The wallet was kept as unbound just above. If the binding fails or the app closes, the next
    // login finds it and tries to bind it again instead of making another.
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, address);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletC, address);
    // The order matters: the switch clears the hints, then the wallet texts and the hint are
    // filled in for the open panel.
    ShowPanel(LoginPanel::Address);
    ShowWallet(address);
    SetHint(LoginHint::Wallet,
            "Your wallet has been created.\nPlease secure your private key and import them into the Zorvek "
            "Wallet "
            "if you want!");
    // Awaited inside the login request, which therefore lasts until the binding is decided. playCo
    // relies on this when Play is pressed early.
    co_await setWalletCo();
}

Engine::Routine<> LoginFlow::setWalletCo() {
    // Used for a new wallet and for a later retry. On failure nothing is undone: the key stays
    // kept and unbound, which makes the next login come back here.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::BindAddress()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Login, "Error...\nCode: 22S002");
        SetHint(LoginHint::Wallet, std::string(NotBound));
        co_return;
    }
    if (reply.text != "1") {
        Engine::Log::Warning("Unable to bind the new address to the account: the game server refused it");
        SetHint(LoginHint::Wallet, std::string(NotBound));
        co_return;
    }
    // Marked only on the server's "1", and the free games come with it, so a refused binding
    // grants nothing.
    AccountWallet::Current().MarkBound();
    OnlinePrefs::SetInt(OnlinePrefs::FreeGames, 5);
}

// Import

void LoginFlow::importPK() {
    // The shape of the text decides: 64 characters are tried as a key, and 11 spaces or more, the
    // gaps between 12 words, as a recovery phrase.
    if (_typedKey.Size() == KeyLength) {
        // A key the chain cannot use must not be stored: refuse it before anything is sent.
        SecretBytes key(KeyBytes);
        // Decoding is the check as well: one character outside 0-9 and a-f makes it fail, and the
        // 64 digits fill the 32-byte buffer exactly.
        if (!Engine::Hex::DecodeTo(AsText(_typedKey), key.Span())) {
            SetHint(
                LoginHint::Import,
                "This private key is not valid!\nIt must consist of 64 hexadecimal characters (0-9, a-f).");
            ClearField(LoginField::Key);
            return;
        }
        const std::string address = AccountWallet::AddressOf(key);
        // Digits that decode but give no address stop here, with _privateKey and _importAddress
        // unchanged and no request sent.
        if (address.empty()) {
            return;
        }
        // Held in members until the server has answered, since the key may be kept for the account
        // only after the addresses match.
        _privateKey = std::move(key);
        _importAddress = address;
        Engine::Log::Debug("Wallet:  " + _importAddress);
    } else if (std::count(_typedKey.View().begin(), _typedKey.View().end(), ' ') >= 11) {
        // A recovery phrase of the player's chain wallet: its first account's key (BIP-39 seed, SLIP-0010
        // path).
        if (!KeyOfPhrase(_typedKey, _privateKey, _importAddress)) {
            SetHint(LoginHint::Import, "This recovery phrase is not valid!\nPlease check its words.");
            ClearField(LoginField::Key);
            return;
        }
        Engine::Log::Debug("Wallet:  " + _importAddress);
    }
    Run(checkWalletAddressCo());
}

Engine::Routine<> LoginFlow::checkWalletAddressCo() {
    // Compares the derived address with the one the server holds, as exact text. Up to that match
    // nothing is written to the account's wallet.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::ReadBoundAddress()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Import, "Error...\nCode: 22S001");
        co_return;
    }
    // Without an imported address nothing can match, not even an empty reply.
    if (_importAddress.empty() || reply.text != _importAddress) {
        SetHint(LoginHint::Import,
                "Your imported address does not match your registered address!\nTry again or contact us!");
        ClearField(LoginField::Key);
        co_return;
    }
    SetHint(LoginHint::Import, "Your Zorvek Wallet was imported... Just a moment!");
    // Kept as bound at once, because the server has just named this very address, so later logins
    // need not ask. It is written before the pauses, which a stopped flow might not outlast.
    AccountWallet::Current().Keep(_privateKey, _importAddress, true);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, _importAddress);
    co_await Engine::WaitForSeconds{StepSeconds};
    // Runs before the balances are requested, so the new values are written after whatever the
    // reset changes.
    RoundReset::Run();
    co_await Engine::WaitForSeconds{StepSeconds};
    co_await checkWalletAmountCo();
}

// Balances

void LoginFlow::checkWallet() {
    // Started through Run and not as a button's request, because playCo waits for the login
    // request and must not take its place. getPlayerCoins does the same.
    Run(playCo());
}

void LoginFlow::getPlayerCoins() {
    Run(playCo());
}

Engine::Routine<> LoginFlow::playCo() {
    // Play on the new wallet's panel waits for its binding: the server knows no balance of an unbound
    // address.
    Engine::WaitUntil bound{[this] { return !_requests[Index(LoginButton::Login)].IsRunning(); }};
    co_await bound;
    co_await checkWalletAmountCo();
}

Engine::Routine<> LoginFlow::checkWalletAmountCo() {
    // A balance that cannot be read keeps the last known one: 0 tokens would read as an empty wallet.
    for (int attempt = 1;; ++attempt) {
        // A failed transport is tried again, up to three times. An answer ends the loop even if it
        // cannot be parsed, because the server was reached and the last known balances will do.
        GameServerReply reply = co_await GameServerCall{GameServerRequest::Balances()};
        if (!reply.transportFailed) {
            if (std::optional<TokenBalances> balances = ReplyGrammar::ReadBalances(reply.text)) {
                OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, balances->zvq);
                OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, balances->ruxo);
            } else {
                Engine::Log::Warning("Unable to read the token balances: the last known ones are kept");
            }
            // Entered after the balances are stored, so the game screen finds the new ones.
            EnterGame();
            co_return;
        }
        Engine::Log::Debug("Start---------------------7");
        // Tested before the pause, so the last failure ends at once. _unreachable lets loginCo
        // offer offline play, keptLoginCo start it and reconnectCo try again later.
        if (attempt == BalanceAttempts) {
            _unreachable = true;
            SetHint(LoginHint::Login, std::string(BalanceReader::UnreadText));
            co_return;
        }
        // The pause grows with the attempt: 2 seconds after the first failure and 4 after the
        // second, so about 6 seconds of waiting before the player is told.
        co_await Engine::WaitForSeconds{StepSeconds * attempt};
    }
}

// Registration and verification

void LoginFlow::reg() {
    if (_requests[Index(LoginButton::Register)].IsRunning()) {
        return;
    }
    const std::string email = Field(LoginField::EmailReg);
    const std::string password = Field(LoginField::PasswordReg);
    const std::string confirmation = Field(LoginField::PasswordRegConf);
    // The order of the checks decides which hint appears. An empty e-mail fails at the missing
    // "@", while two empty passwords hold no special character and are equal, so the last check
    // has to catch them.
    if (hasSpecialChar(password)) {
        SetHint(LoginHint::Wallet, "Your password contains special characters which are not allowed!");
        ClearField(LoginField::PasswordReg);
        ClearField(LoginField::PasswordRegConf);
        return;
    }
    if (email.find('@') == std::string::npos) {
        ClearField(LoginField::EmailReg);
        SetHint(LoginHint::Wallet, "Please check your Email address!");
        return;
    }
    if (password != confirmation) {
        ClearField(LoginField::PasswordReg);
        ClearField(LoginField::PasswordRegConf);
        SetHint(LoginHint::Wallet, "The password does not match!");
        return;
    }
    if (email.empty() || password.empty() || confirmation.empty()) {
        SetHint(LoginHint::Wallet, "Check your inputs!");
        return;
    }
    RunRequest(LoginButton::Register, startregCo(email, password));
}

// Takes its texts by value, because the routine outlives the locals of reg that they come from.
Engine::Routine<> LoginFlow::startregCo(std::string email, std::string password) {
    // Sent with the registration so that the server can refuse a device as well as an e-mail
    // address; the refusal hint below names both.
    const std::string ident = Engine::DeviceId::Get(Engine::Runtime::Current().Options().dataDir);
    Engine::Log::Debug(ident);
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Register(email, password, ident)};
    if (reply.transportFailed) {
        SetHint(LoginHint::Import, "Error...\nCode: 22S003");
    } else if (ReplyGrammar::IsIntegerOne(reply.text)) {
        // This is the one change of panel for which LeavePanel keeps the fields, and checkVerifyCo
        // reads the e-mail and password from them. The hint is set after the switch, which clears
        // hints.
        ShowPanel(LoginPanel::Verify);
        SetHint(LoginHint::Wallet,
                "You have received a verification code via mail (check also your spam folder)\nPlease enter "
                "it and "
                "confirm your input");
    } else {
        ClearField(LoginField::EmailReg);
        ClearField(LoginField::PasswordReg);
        ClearField(LoginField::PasswordRegConf);
        SetHint(LoginHint::Wallet, "This email address or device has already been used for registration!");
    }
    EndRequest(LoginButton::Register);
}

void LoginFlow::verify() {
    // The passwords were equal when the registration was sent. If they differ now, one was changed
    // since, and the request would carry a password that is not confirmed.
    if (_requests[Index(LoginButton::Verify)].IsRunning() ||
        Field(LoginField::PasswordReg) != Field(LoginField::PasswordRegConf)) {
        return;
    }
    RunRequest(LoginButton::Verify, checkVerifyCo());
}

Engine::Routine<> LoginFlow::checkVerifyCo() {
    // Copied before the wait, so what is stored after success is the pair the server checked, even
    // if the fields change meanwhile.
    const std::string email = Field(LoginField::EmailReg);
    const std::string password = Field(LoginField::PasswordReg);
    GameServerReply reply =
        co_await GameServerCall{GameServerRequest::Verify(email, password, Field(LoginField::Code))};
    if (reply.transportFailed) {
        SetHint(LoginHint::Import, "Error...\nCode: 22S004");
    } else if (!ReplyGrammar::IsIntegerOne(reply.text)) {
        // The e-mail and password stay, so the player needs to type only the code again.
        ClearField(LoginField::Code);
        SetHint(LoginHint::Wallet, "Wrong code\nTry it again!");
    } else {
        // Stored before the login panel opens, because ShowPanel fills its e-mail field from
        // there.
        OnlinePrefs::SetText(OnlinePrefs::Email, email);
        OnlinePrefs::SetText(OnlinePrefs::Password, password);
        // Cleared before the pause, so the password and code do not stay in the form while the
        // message is read.
        for (LoginField field :
             {LoginField::EmailReg, LoginField::PasswordReg, LoginField::PasswordRegConf, LoginField::Code}) {
            ClearField(field);
        }
        SetHint(LoginHint::Wallet, "Your account has been created, you can log in now!");
        co_await Engine::WaitForSeconds{StepSeconds};
        ShowPanel(LoginPanel::Login);
    }
    EndRequest(LoginButton::Verify);
}

// Copying, revealing and closing

Engine::IClipboard* LoginFlow::Clipboard() const {
    // The clipboard set from outside comes before the backend's and is only borrowed. Without
    // either the result is null, which Copy and clearClipboardCo test for.
    if (_clipboard != nullptr) {
        return _clipboard;
    }
    Engine::IBackend* backend = Engine::Runtime::Current().Backend();
    return backend != nullptr ? &backend->Clipboard() : nullptr;
}

// The text is a view and is used before this method returns; the routine started at the end does
// not touch it, so the caller may drop the text afterwards.
void LoginFlow::Copy(std::string_view hint, std::string_view text) {
    SetHint(LoginHint::Login, std::string(hint));
    if (Engine::IClipboard* clipboard = Clipboard()) {
        clipboard->SetText(text);
    } else {
        Engine::Log::Warning("Unable to copy: no clipboard");
    }
    Run(clearHintsCo());
}

void LoginFlow::copyAddress() {
    Copy("Address copied!", OnlinePrefs::GetText(OnlinePrefs::ZrvWallet));
}

void LoginFlow::copyPK() {
    SecretBytes digits = HexDigits(AccountWallet::Current().Key());
    // Comes before the move below, because it reads the digits through a view of them.
    Copy("Private Key copied!", AsText(digits));
    // Kept in its own handle, outside _routines, so that Stop does not cancel the clearing when
    // the player leaves the screen.
    _clipboardCo = Engine::Runtime::Current().Routines().Start(clearClipboardCo(std::move(digits)), this);
}

Engine::Routine<> LoginFlow::clearClipboardCo(SecretBytes copied) {
    // The routine owns its copy of the digits, so it can still recognise the key if the current
    // account changes during the wait.
    co_await Engine::WaitForSeconds{ClipboardSeconds};
    // Looked up after the wait, not before it, so no pointer is held while the clipboard or the
    // backend may be replaced.
    Engine::IClipboard* clipboard = Clipboard();
    // Only the key itself is taken back: whatever the player copied since stays.
    if (clipboard != nullptr && !copied.Empty()) {
        std::string text = clipboard->GetText();
        const bool holdsKey =
            copied.Equals(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        // The comparison is finished first, because this overwrites the text it read. The zeros
        // replace the local copy, which may hold the key, before its memory is released.
        std::fill(text.begin(), text.end(), '\0');
        if (holdsKey) {
            clipboard->SetText("");
        }
    }
}

Engine::Routine<> LoginFlow::clearHintsCo() {
    co_await Engine::WaitForSeconds{StepSeconds};
    // Clears every hint of the flow, whichever step wrote it.
    for (LoginHint hint : {LoginHint::Login, LoginHint::Wallet, LoginHint::Import}) {
        SetHint(hint, "");
    }
}

void LoginFlow::revealPK() {
    // Limited to the address panel, since LeavePanel hides the key again when that panel closes.
    // ShowWallet rebuilds the texts from the new flag, so a second call masks the key.
    if (_panel == LoginPanel::Address) {
        _keyRevealed = !_keyRevealed;
        ShowWallet(OnlinePrefs::GetText(OnlinePrefs::ZrvWallet));
    }
}

void LoginFlow::closeAddressPanel() {
    // A call while another panel is up must not close that one. Going through ShowPanel lets
    // LeavePanel empty the wallet texts and hide the key.
    if (_panel == LoginPanel::Address) {
        ShowPanel(LoginPanel::None);
    }
}

void LoginFlow::closeGame() {
    Engine::Runtime::Current().GetDisplay().Quit();
}

}  // namespace Brisko::Game::Logic::Online
