#include "online/LoginFlow.h"

#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/device/IClipboard.h"
#include "engine/device/SecureRandom.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Runtime.h"
#include "online/GameServer.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSettings.h"
#include "online/ReplyGrammar.h"
#include "online/RoundReset.h"
#include "online/SecretText.h"
#include "zorveksdk/core/Wallet.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Brisko::Game::Logic::Online {

namespace {

using zorveksdk::core::SecretBytes;

// The pause between the login's steps, and before the hints clear after a copy.
constexpr double StepSeconds = 2;
constexpr size_t KeyBytes = LoginFlow::KeyLength / 2;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The chain address of a private key; empty (logged without the key) when the key cannot make one.
std::string AddressOf(const SecretBytes& privateKey) {
    try {
        return zorveksdk::core::Wallet(privateKey.View()).GetAccount().Address().Bech32();
    } catch (const std::exception& error) {
        Engine::Log::ErrorFormat("Unable to derive an address from the private key: {0}", error.what());
        return {};
    }
}

// The key and address of a recovery phrase's first account; false (nothing changed) for a phrase that is not
// valid.
bool KeyOfPhrase(const SecretBytes& phrase, SecretBytes& privateKey, std::string& address) {
    try {
        zorveksdk::core::Wallet wallet = zorveksdk::core::Wallet::DeriveFromMnemonic(AsText(phrase), 0);
        address = wallet.GetAccount().Address().Bech32();
        privateKey = wallet.GetPrivateKey().Prefix(KeyBytes);
        return true;
    } catch (const std::exception& error) {
        Engine::Log::WarningFormat("Unable to derive a key from the recovery phrase: {0}", error.what());
        return false;
    }
}

}  // namespace

LoginFlow::~LoginFlow() {
    for (Engine::RoutineHandle& routine : _routines) {
        routine.Stop();
    }
}

bool LoginFlow::hasSpecialChar(std::string_view text) {
    // Multi-byte UTF-8 characters are compared as whole sequences.
    static constexpr std::string_view specials[] = {
        "\\", "|", "!", "#",        "$",        "%", "&",        "/",        "(",
        ")",  "=", "?", "\xC2\xBB", "\xC2\xAB", "@", "\xC2\xA3", "\xC2\xA7", "\xE2\x82\xAC",
        "{",  "}", ".", "-",        ";",        "'", "<",        ">",        "_",
        ","};
    for (std::string_view special : specials) {
        if (text.find(special) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// State and its events

void LoginFlow::SetField(LoginField field, std::string_view text) {
    if (field == LoginField::Key) {
        _typedKey = SecretBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return;
    }
    _fields[Index(field)] = std::string(text);
}

void LoginFlow::ShowField(LoginField field, std::string_view text) {
    SetField(field, text);
    OnFieldChanged.Invoke(field, _fields[Index(field)]);
}

void LoginFlow::ClearField(LoginField field) {
    ShowField(field, {});
}

void LoginFlow::ShowPanel(LoginPanel panel) {
    if (_panel != panel) {
        _panel = panel;
        OnPanelChanged.Invoke(panel);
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

void LoginFlow::SetWalletTexts(std::string address, std::string key) {
    _addressText = std::move(address);
    _keyText = std::move(key);
    OnWalletTextChanged.Invoke();
}

void LoginFlow::Run(Engine::Routine routine) {
    std::erase_if(_routines, [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    _routines.push_back(Engine::Runtime::Current().Routines().Start(std::move(routine), this));
}

void LoginFlow::Start() {
    ShowPanel(LoginPanel::None);
    SetInteractable(LoginButton::Login, true);

    const ShopSettings& shop = OnlineSettings::Current().Shop();
    OnlinePrefs::SetText(OnlinePrefs::Pkw1, shop.pkw1);
    OnlinePrefs::SetText(OnlinePrefs::Pkw2, shop.pkw2);

    if (OnlinePrefs::GetText(OnlinePrefs::Cfg) == "1") {
        OnlinePrefs::SetText(OnlinePrefs::Cfg, "0");
    } else if (std::string email = OnlinePrefs::GetText(OnlinePrefs::Email); !email.empty()) {
        ShowField(LoginField::Email, email);
    }
}

void LoginFlow::Stop() {
    for (Engine::RoutineHandle& routine : _routines) {
        routine.Stop();
    }
    _routines.clear();
    for (LoginButton button : {LoginButton::Login, LoginButton::Register, LoginButton::Verify}) {
        SetInteractable(button, true);
    }
}

bool LoginFlow::IsTestAccount() const {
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
    SetInteractable(LoginButton::Login, false);
    const std::string& email = Field(LoginField::Email);
    const std::string& password = Field(LoginField::Password);
    if (email.empty() && password.empty()) {
        SetHint(LoginHint::Login, "Check your Inputs!");
        SetInteractable(LoginButton::Login, true);
        return;
    }
    OnlinePrefs::SetText(OnlinePrefs::Email, email);
    OnlinePrefs::SetText(OnlinePrefs::Password, password);
    Run(IsTestAccount() ? startLogiCo() : checkVerCo());
}

Engine::Routine LoginFlow::checkVerCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::VersionCheck()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Login, "Error...\nCode: 22S000");
        SetInteractable(LoginButton::Login, true);
        co_return;
    }
    Engine::Log::Debug(reply.text);
    VersionReply version = ReplyGrammar::ReadVersion(reply.text);
    if (version.kind == VersionReply::Kind::Maintenance) {
        SetHint(LoginHint::Login, "Maintenance work!");
        co_return;
    }
    Engine::Log::Debug(version.logText);
    if (version.kind == VersionReply::Kind::Outdated) {
        SetHint(LoginHint::Login,
                "New Update available!\nCheck the Play Store and our social Media channels!");
        co_return;
    }
    if (version.kind == VersionReply::Kind::Unreadable) {
        Engine::Log::WarningFormat("Unable to read the round from the version reply: {0}", reply.text);
        SetHint(LoginHint::Login, "Ups, something went wrong! Contact us via mail or Telegram!");
        SetInteractable(LoginButton::Login, true);
        co_return;
    }
    if (version.round == OnlinePrefs::GetInt(OnlinePrefs::RoundVersion)) {
        co_await startLogiCo();
        co_return;
    }
    RoundReset::Run();
    SetHint(LoginHint::Login, "A new round is starting, please restart the app");
    OnlinePrefs::SetInt(OnlinePrefs::RoundVersion, version.round);
}

Engine::Routine LoginFlow::startLogiCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Login()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Login, "Error...Code: 22DW001");
        SetInteractable(LoginButton::Login, true);
        co_return;
    }
    if (reply.text != "1") {
        SetHint(LoginHint::Login, reply.text == "2"
                                      ? "Wrong Password or Email address!"
                                      : "Ups, something went wrong! Contact us via mail or Telegram!");
        SetInteractable(LoginButton::Login, true);
        co_return;
    }
    SetHint(LoginHint::Login, "Just a moment...");
    if (IsTestAccount()) {
        const TestAccountSettings& account = OnlineSettings::Current().TestAccount();
        OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, account.address);
        OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, account.privateKey);
    }
    if (OnlinePrefs::GetKey(OnlinePrefs::ZrvWalletPK).Empty()) {
        co_await createWalletCo();
    } else if (!OnlinePrefs::GetText(OnlinePrefs::ZrvWallet).empty()) {
        co_await Engine::WaitForSeconds{StepSeconds};
        co_await checkWalletAmountCo();
    }
}

// Wallet creation and binding

Engine::Routine LoginFlow::createWalletCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::ReadBoundAddress()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Login, "Error...\nCode: 22S001");
        co_return;
    }
    if (reply.text != "0") {
        SetHint(LoginHint::Import,
                "You have already used a Zorvek address!\nPlease import this wallet address!");
        ShowPanel(LoginPanel::Import);
        co_return;
    }
    SetHint(LoginHint::Login, "Your Zorvek Wallet will be created... Just a moment!");
    co_await Engine::WaitForSeconds{StepSeconds};

    // 64 characters drawn uniformly from the 16 of `glyphs` are the hexadecimal digits of 32 random bytes.
    SecretBytes key(KeyBytes);
    Engine::SecureRandom::Fill(key.Span());
    const std::string address = AddressOf(key);
    if (address.empty()) {
        co_return;
    }
    _privateKey = key;
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, address);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletC, address);
    OnlinePrefs::SetKey(OnlinePrefs::ZrvWalletPK, key);

    SetWalletTexts(
        "Address:\n" + OnlinePrefs::GetText(OnlinePrefs::ZrvWallet),
        "Private Key:\n" + std::string(AsText(HexDigits(OnlinePrefs::GetKey(OnlinePrefs::ZrvWalletPK)))));
    SetHint(LoginHint::Wallet,
            "Your wallet has been created.\nPlease secure your private key and import them into the Zorvek "
            "Wallet "
            "if you want!");
    co_await setWalletCo();
}

Engine::Routine LoginFlow::setWalletCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::BindAddress()};
    if (reply.transportFailed) {
        SetHint(LoginHint::Login, "Error...\nCode: 22S002");
        co_return;
    }
    if (reply.text == "1") {
        ShowPanel(LoginPanel::Address);
        OnlinePrefs::SetInt(OnlinePrefs::FreeGames, 5);
    }
}

// Import

void LoginFlow::importPK() {
    if (_typedKey.Size() == KeyLength) {
        // A key the chain cannot use must not be stored: refuse it before anything is sent.
        SecretBytes key(KeyBytes);
        if (!Engine::Hex::DecodeTo(AsText(_typedKey), key.Span())) {
            SetHint(
                LoginHint::Import,
                "This private key is not valid!\nIt must consist of 64 hexadecimal characters (0-9, a-f).");
            ClearField(LoginField::Key);
            return;
        }
        const std::string address = AddressOf(key);
        if (address.empty()) {
            return;
        }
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

Engine::Routine LoginFlow::checkWalletAddressCo() {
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
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, _importAddress);
    OnlinePrefs::SetKey(OnlinePrefs::ZrvWalletPK, _privateKey);
    co_await Engine::WaitForSeconds{StepSeconds};
    RoundReset::Run();
    co_await Engine::WaitForSeconds{StepSeconds};
    co_await checkWalletAmountCo();
}

// Balances

void LoginFlow::checkWallet() {
    Run(checkWalletAmountCo());
}

void LoginFlow::getPlayerCoins() {
    Run(checkWalletAmountCo());
}

Engine::Routine LoginFlow::checkWalletAmountCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Balances()};
    if (reply.transportFailed) {
        Engine::Log::Debug("Start---------------------7");
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, 0);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, 0);
        co_return;
    }
    TokenBalances balances = ReplyGrammar::ReadBalances(reply.text).value_or(TokenBalances{});
    OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, balances.zvq);
    OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, balances.ruxo);
    OnShowGameScreen.Invoke();
}

// Registration and verification

void LoginFlow::reg() {
    SetInteractable(LoginButton::Register, false);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, "");
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, "");

    const std::string email = Field(LoginField::EmailReg);
    const std::string password = Field(LoginField::PasswordReg);
    const std::string confirmation = Field(LoginField::PasswordRegConf);
    if (hasSpecialChar(password)) {
        SetHint(LoginHint::Wallet, "Your password contains special characters which are not allowed!");
        ClearField(LoginField::PasswordReg);
        ClearField(LoginField::PasswordRegConf);
        // The player types another password and tries again.
        SetInteractable(LoginButton::Register, true);
        return;
    }
    if (email.find('@') == std::string::npos) {
        ClearField(LoginField::EmailReg);
        SetHint(LoginHint::Wallet, "Please check your Email address!");
        SetInteractable(LoginButton::Register, true);
        return;
    }
    if (password != confirmation) {
        ClearField(LoginField::PasswordReg);
        ClearField(LoginField::PasswordRegConf);
        SetHint(LoginHint::Wallet, "The password does not match!");
        SetInteractable(LoginButton::Register, true);
        return;
    }
    if (email.empty() || password.empty() || confirmation.empty()) {
        SetHint(LoginHint::Wallet, "Check your inputs!");
        SetInteractable(LoginButton::Register, true);
        return;
    }
    Run(startregCo(email, password));
}

Engine::Routine LoginFlow::startregCo(std::string email, std::string password) {
    const std::string ident = Engine::DeviceId::Get(Engine::Runtime::Current().Options().dataDir);
    Engine::Log::Debug(ident);
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Register(email, password, ident)};
    if (reply.transportFailed) {
        SetHint(LoginHint::Import, "Error...\nCode: 22S003");
        SetInteractable(LoginButton::Register, true);
        co_return;
    }
    if (ReplyGrammar::IsIntegerOne(reply.text)) {
        ShowPanel(LoginPanel::Verify);
        // A verification form shown again after an earlier one was accepted starts usable.
        SetInteractable(LoginButton::Verify, true);
        SetHint(LoginHint::Wallet,
                "You have received a verification code via mail (check also your spam folder)\nPlease enter "
                "it and "
                "confirm your input");
        co_return;
    }
    ClearField(LoginField::EmailReg);
    ClearField(LoginField::PasswordReg);
    ClearField(LoginField::PasswordRegConf);
    SetInteractable(LoginButton::Register, true);
    SetHint(LoginHint::Wallet, "This email address or device has already been used for registration!");
}

void LoginFlow::verify() {
    SetInteractable(LoginButton::Verify, false);
    if (Field(LoginField::PasswordReg) != Field(LoginField::PasswordRegConf)) {
        return;
    }
    Run(checkVerifyCo());
}

Engine::Routine LoginFlow::checkVerifyCo() {
    const std::string email = Field(LoginField::EmailReg);
    const std::string password = Field(LoginField::PasswordReg);
    GameServerReply reply =
        co_await GameServerCall{GameServerRequest::Verify(email, password, Field(LoginField::Code))};
    if (reply.transportFailed) {
        SetHint(LoginHint::Import, "Error...\nCode: 22S004");
        SetInteractable(LoginButton::Verify, true);
        co_return;
    }
    if (!ReplyGrammar::IsIntegerOne(reply.text)) {
        ClearField(LoginField::Code);
        SetInteractable(LoginButton::Verify, true);
        SetHint(LoginHint::Wallet, "Wrong code\nTry it again!");
        co_return;
    }
    OnlinePrefs::SetText(OnlinePrefs::Email, email);
    OnlinePrefs::SetText(OnlinePrefs::Password, password);
    for (LoginField field :
         {LoginField::EmailReg, LoginField::PasswordReg, LoginField::PasswordRegConf, LoginField::Code}) {
        ClearField(field);
    }
    SetHint(LoginHint::Wallet, "Your account has been created, you can log in now!");
    co_await Engine::WaitForSeconds{StepSeconds};
    ShowPanel(LoginPanel::Login);
}

// Copying and closing

Engine::IClipboard* LoginFlow::Clipboard() const {
    if (_clipboard != nullptr) {
        return _clipboard;
    }
    Engine::IBackend* backend = Engine::Runtime::Current().Backend();
    return backend != nullptr ? &backend->Clipboard() : nullptr;
}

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
    Copy("Private Key copied!", AsText(HexDigits(OnlinePrefs::GetKey(OnlinePrefs::ZrvWalletPK))));
}

Engine::Routine LoginFlow::clearHintsCo() {
    co_await Engine::WaitForSeconds{StepSeconds};
    for (LoginHint hint : {LoginHint::Login, LoginHint::Wallet, LoginHint::Import}) {
        SetHint(hint, "");
    }
}

void LoginFlow::closeAddressPanel() {
    if (_panel == LoginPanel::Address) {
        ShowPanel(LoginPanel::None);
    }
}

void LoginFlow::closeGame() {
    Engine::Runtime::Current().GetDisplay().Quit();
}

}  // namespace Brisko::Game::Logic::Online
