/*
 * Drives the login screen directly on its widgets: the handlers read the input fields, store what
 * was typed through OnlinePrefs and start detached routines that ask the game server and write the
 * outcome into hints, panels and stored settings. A login runs from the version check through the
 * login request to wallet creation, or on to the balances, whose reading raises OnShowGameScreen.
 * An import joins that path at the balances, once its address equals the one the server names. The
 * routines share their results through OnlinePrefs, so what a later step reads must be stored
 * before that step is awaited.
 */
#include "online/Login.h"

#include "engine/base/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/device/IClipboard.h"
#include "engine/device/SecureRandom.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/GameServer.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSettings.h"
#include "online/ReplyGrammar.h"
#include "online/RoundReset.h"
#include "zorveksdk/core/Wallet.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Brisko::Game::Logic::Online {

namespace {

// The pause between the login's steps, and before the hints clear after a copy.
constexpr double StepSeconds = 2;

// An unset reference is skipped, so a screen wired without this panel still runs the rest of the
// flow. The helpers below treat their widgets the same way.
void Show(const Engine::Ref<Engine::GameObject>& panel, bool visible) {
    if (Engine::GameObject* object = panel.Get()) {
        object->SetActive(visible);
    }
}

void SetHint(const Engine::Ref<Engine::UI::Text>& label, std::string text) {
    if (Engine::UI::Text* t = label.Get()) {
        t->SetText(std::move(text));
    }
}

void SetInteractable(const Engine::Ref<Engine::UI::Button>& button, bool interactable) {
    if (Engine::UI::Button* b = button.Get()) {
        b->SetInteractable(interactable);
    }
}

// A missing field reads as an empty string, so the callers' checks for empty input cover it too.
std::string FieldText(const Engine::Ref<Engine::UI::InputField>& field) {
    Engine::UI::InputField* f = field.Get();
    return f != nullptr ? f->GetText() : std::string();
}

void SetField(const Engine::Ref<Engine::UI::InputField>& field, std::string_view text) {
    if (Engine::UI::InputField* f = field.Get()) {
        f->SetText(text);
    }
}

// Works byte by byte, for comparing e-mail addresses without regard to case: "Bob@X" becomes
// "bob@x". The lambda takes an unsigned char because std::tolower is undefined for negative
// values, which bytes above 127 would be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The chain address of a private key; empty (logged without the key) when the key cannot make one.
std::string AddressOf(const std::string& privateKey) {
    // Both building the wallet and encoding the address are inside the try, so a failure of either
    // becomes the empty string that createWalletCo and importPK test for.
    try {
        return zorveksdk::core::Wallet(privateKey).GetAccount().Address().Bech32();
    } catch (const std::exception& error) {
        Engine::Log::ErrorFormat("Unable to derive an address from the private key: {0}", error.what());
        return {};
    }
}

// The key and address of a recovery phrase's first account; false (nothing changed) for a phrase that is not
// valid.
bool KeyOfPhrase(const std::string& phrase, std::string& privateKey, std::string& address) {
    try {
        zorveksdk::core::Wallet wallet = zorveksdk::core::Wallet::DeriveFromMnemonic(phrase, 0);
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        // Each byte gives two digits, high half first: 0x3f becomes "3f". The first 32 bytes
        // therefore make 64 digits, which is KeyLength, so a key from a phrase has the same form
        // as a typed one.
        for (std::uint8_t byte : wallet.GetPrivateKey().View().first(32)) {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 0x0f]);
        }
        // The digits are gathered in a local and the outputs are assigned last. If encoding the
        // address throws, neither output has changed yet, and the move after it cannot throw.
        address = wallet.GetAccount().Address().Bech32();
        privateKey = std::move(hex);
        return true;
    } catch (const std::exception& error) {
        Engine::Log::WarningFormat("Unable to derive a key from the recovery phrase: {0}", error.what());
        return false;
    }
}

}  // namespace

bool Login::hasSpecialChar(std::string_view text) {
    // Multi-byte UTF-8 characters are compared as whole sequences.
    static constexpr std::string_view specials[] = {
        "\\", "|", "!", "#",        "$",        "%", "&",        "/",        "(",
        ")",  "=", "?", "\xC2\xBB", "\xC2\xAB", "@", "\xC2\xA3", "\xC2\xA7", "\xE2\x82\xAC",
        "{",  "}", ".", "-",        ";",        "'", "<",        ">",        "_",
        ","};
    for (std::string_view special : specials) {
        // The find looks for the whole byte sequence. "a£b" is refused for C2 A3 together, while
        // "°" (C2 B0) passes although it shares the first byte. An empty text matches nothing and
        // gives false, so reg needs its own check for empty passwords.
        if (text.find(special) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void Login::Start() {
    Show(_views.pLogin, false);
    Show(_views.pImport, false);
    SetInteractable(_views.btnLogin, true);

    const ShopSettings& shop = OnlineSettings::Current().Shop();
    OnlinePrefs::SetText(OnlinePrefs::Pkw1, shop.pkw1);
    OnlinePrefs::SetText(OnlinePrefs::Pkw2, shop.pkw2);

    // A "1" in Cfg counts for one start: it is set back to "0" and the e-mail field stays empty
    // this time. The next start finds "0" and fills in the stored address again.
    if (OnlinePrefs::GetText(OnlinePrefs::Cfg) == "1") {
        OnlinePrefs::SetText(OnlinePrefs::Cfg, "0");
    } else if (std::string email = OnlinePrefs::GetText(OnlinePrefs::Email); !email.empty()) {
        SetField(_views.ifEmail, email);
    }
}

void Login::OnDisable() {
    // A stopped routine does not reach the line that would enable its button, so the buttons are
    // reset here. This also frees btnLogin after a maintenance, update or new-round reply, which
    // leave it off on purpose.
    SetInteractable(_views.btnLogin, true);
    SetInteractable(_views.bReg, true);
    SetInteractable(_views.bVerify, true);
}

bool Login::IsTestAccount() const {
    // Compares the stored e-mail, not the one in the input field, so TryLogin has to store it
    // first. Without a configured address there is no test account; the emptiness check keeps an
    // empty stored e-mail from matching an empty setting.
    const std::string& testEmail = OnlineSettings::Current().TestAccount().email;
    return !testEmail.empty() && Lower(OnlinePrefs::GetText(OnlinePrefs::Email)) == Lower(testEmail);
}

void Login::openLogin() {
    // Hides the other forms before showing its own, so two of them are not up together. pAddress
    // is left as it is; closeAddressPanel hides that one.
    Show(_views.pReg, false);
    Show(_views.pVerify, false);
    Show(_views.pImport, false);
    Show(_views.pLogin, true);
}

void Login::openRegistration() {
    Show(_views.pLogin, false);
    Show(_views.pImport, false);
    Show(_views.pVerify, false);
    Show(_views.pReg, true);
}

// Login

void Login::TryLogin() {
    // Switched off before anything else, so a second press during the request has no button to
    // use. Each path that lets the player try again has to switch it back on itself.
    SetInteractable(_views.btnLogin, false);
    const std::string email = FieldText(_views.ifEmail);
    const std::string password = FieldText(_views.ifPass);
    if (email.empty() && password.empty()) {
        SetHint(_views.txtLogHint, "Check your Inputs!");
        SetInteractable(_views.btnLogin, true);
        return;
    }
    // Stored before the routine is chosen, because IsTestAccount below reads the stored e-mail.
    OnlinePrefs::SetText(OnlinePrefs::Email, email);
    OnlinePrefs::SetText(OnlinePrefs::Password, password);
    // The test account skips the version and round check. The conditional evaluates one of its two
    // calls, so just one routine is created, and once detached it runs on after this handler has
    // returned.
    StartRoutine(IsTestAccount() ? startLogiCo() : checkVerCo()).Detach();
}

Engine::Routine<> Login::checkVerCo() {
    // Sorts the reply into its outcomes before logging in. A failed transport or an unreadable
    // reply gives the button back for another try; maintenance, an outdated app and a new round
    // leave it off.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::VersionCheck()};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHint, "Error...\nCode: 22S000");
        SetInteractable(_views.btnLogin, true);
        co_return;
    }
    Engine::Log::Debug(reply.text);
    VersionReply version = ReplyGrammar::ReadVersion(reply.text);
    if (version.kind == VersionReply::Kind::Maintenance) {
        SetHint(_views.txtLogHint, "Maintenance work!");
        co_return;
    }
    Engine::Log::Debug(version.logText);
    if (version.kind == VersionReply::Kind::Outdated) {
        SetHint(_views.txtLogHint,
                "New Update available!\nCheck the Play Store and our social Media channels!");
        co_return;
    }
    // Has to return before the round is compared: a reply with no readable round must not look
    // like a new round and start a reset.
    if (version.kind == VersionReply::Kind::Unreadable) {
        Engine::Log::WarningFormat("Unable to read the round from the version reply: {0}", reply.text);
        SetHint(_views.txtLogHint, "Ups, something went wrong! Contact us via mail or Telegram!");
        SetInteractable(_views.btnLogin, true);
        co_return;
    }
    // With round 4 stored and 4 in the reply, the login goes on. With 5 in the reply, the local
    // round data is reset, 5 is stored, and the next login finds the two equal.
    if (version.round == OnlinePrefs::GetInt(OnlinePrefs::RoundVersion)) {
        co_await startLogiCo();
        co_return;
    }
    // The reset comes before the new round is stored. If the app ends between the two, the old
    // number is still there and the next login resets again instead of skipping it.
    RoundReset::Run();
    SetHint(_views.txtLogHint, "A new round is starting, please restart the app");
    OnlinePrefs::SetInt(OnlinePrefs::RoundVersion, version.round);
}

Engine::Routine<> Login::startLogiCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Login()};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHint, "Error...Code: 22DW001");
        SetInteractable(_views.btnLogin, true);
        co_return;
    }
    // "1" accepts the login and "2" refuses the credentials; other text gets the general error. In
    // both refusals the player may correct the form, so the button comes back.
    if (reply.text != "1") {
        SetHint(_views.txtLogHint, reply.text == "2"
                                       ? "Wrong Password or Email address!"
                                       : "Ups, something went wrong! Contact us via mail or Telegram!");
        SetInteractable(_views.btnLogin, true);
        co_return;
    }
    SetHint(_views.txtLogHint, "Just a moment...");
    // The configured wallet replaces whatever pair is stored, before the check below looks for a
    // key. With a configured key the test account goes on to the balances and no wallet is created
    // for it.
    if (IsTestAccount()) {
        const TestAccountSettings& account = OnlineSettings::Current().TestAccount();
        OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, account.address);
        OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, account.privateKey);
    }
    // No stored key means this device has no wallet for the player yet. With a key and an address
    // both stored, nothing has to be created and the balances can be read.
    if (OnlinePrefs::GetText(OnlinePrefs::ZrvWalletPK).empty()) {
        co_await createWalletCo();
    } else if (!OnlinePrefs::GetText(OnlinePrefs::ZrvWallet).empty()) {
        // Leaves "Just a moment..." readable before the balances arrive and the game screen takes
        // over.
        co_await Engine::WaitForSeconds{StepSeconds};
        co_await checkWalletAmountCo();
    }
}

// Wallet creation and binding

Engine::Routine<> Login::createWalletCo() {
    // Asks which address the server holds for the account before making a key; "0" stands for
    // none.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::ReadBoundAddress()};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHint, "Error...\nCode: 22S001");
        co_return;
    }
    // Other text than "0" is taken as an address already bound. No second key is made then, since
    // its address would not be the bound one, and the player is sent to the import form.
    if (reply.text != "0") {
        SetHint(_views.txtLogHintImport,
                "You have already used a Zorvek address!\nPlease import this wallet address!");
        Show(_views.pLogin, false);
        Show(_views.pImport, true);
        co_return;
    }
    SetHint(_views.txtLogHint, "Your Zorvek Wallet will be created... Just a moment!");
    co_await Engine::WaitForSeconds{StepSeconds};

    std::string key;
    key.reserve(KeyLength);
    // Each draw picks one of 16 glyphs and so carries 4 bits; 64 independent draws make 256 bits,
    // written as the hexadecimal digits of a 32-byte key. The draw has to be uniform, or some keys
    // would be likelier than others.
    for (size_t i = 0; i < KeyLength; ++i) {
        key.push_back(glyphs[Engine::SecureRandom::Uniform(static_cast<uint32_t>(glyphs.size()))]);
    }
    _privateKey = key;
    const std::string address = AddressOf(key);
    // Returns before the store is touched, so a key is stored only together with the address
    // derived from it.
    if (address.empty()) {
        co_return;
    }
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, address);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletC, address);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, key);

    // Both texts are read back from the store, so the panel shows what later steps will use. They
    // are filled before the binding because setWalletCo opens the panel as soon as the server
    // agrees.
    SetHint(_views.txtAddress, "Address:\n" + OnlinePrefs::GetText(OnlinePrefs::ZrvWallet));
    SetHint(_views.txtPK, "Private Key:\n" + OnlinePrefs::GetText(OnlinePrefs::ZrvWalletPK));
    SetHint(_views.txtLogHint1,
            "Your wallet has been created.\nPlease secure your private key and import them into the Zorvek "
            "Wallet "
            "if you want!");
    co_await setWalletCo();
}

Engine::Routine<> Login::setWalletCo() {
    GameServerReply reply = co_await GameServerCall{GameServerRequest::BindAddress()};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHint, "Error...\nCode: 22S002");
        co_return;
    }
    // The address panel and the five free games depend on the server's "1", so a request that
    // failed grants nothing.
    if (reply.text == "1") {
        Show(_views.pLogin, false);
        Show(_views.pAddress, true);
        OnlinePrefs::SetInt(OnlinePrefs::FreeGames, 5);
    }
}

// Import

void Login::importPK() {
    // Tells the two accepted forms apart by shape. Exactly 64 characters are tried as a private
    // key; at least 11 spaces mean a recovery phrase, because 12 words have 11 gaps between them.
    const std::string typed = FieldText(_views.ifPK);
    if (typed.size() == KeyLength) {
        // A key the chain cannot use must not be stored: refuse it before anything is sent.
        if (!OnlineSettings::IsHex(typed, KeyLength)) {
            SetHint(
                _views.txtLogHintImport,
                "This private key is not valid!\nIt must consist of 64 hexadecimal characters (0-9, a-f).");
            SetField(_views.ifPK, "");
            return;
        }
        const std::string address = AddressOf(typed);
        // Correct digits may still not give a usable key. Returning here leaves the members as
        // they were and sends no request.
        if (address.empty()) {
            return;
        }
        // Kept in members because the routine started below needs them after the server has
        // answered, when this method's locals are gone.
        _privateKey = typed;
        _importAddress = address;
        Engine::Log::Debug("Wallet:  " + _importAddress);
    } else if (std::count(typed.begin(), typed.end(), ' ') >= 11) {
        // A recovery phrase of the player's chain wallet: its first account's key (BIP-39 seed, SLIP-0010
        // path).
        if (!KeyOfPhrase(typed, _privateKey, _importAddress)) {
            SetHint(_views.txtLogHintImport, "This recovery phrase is not valid!\nPlease check its words.");
            SetField(_views.ifPK, "");
            return;
        }
        Engine::Log::Debug("Wallet:  " + _importAddress);
    }
    StartRoutine(checkWalletAddressCo()).Detach();
}

Engine::Routine<> Login::checkWalletAddressCo() {
    // Accepts an import only if the server names the same address for this account. The strings
    // are compared exactly, so a difference in case counts as another address.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::ReadBoundAddress()};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHintImport, "Error...\nCode: 22S001");
        co_return;
    }
    // Without an imported address nothing can match, not even an empty reply.
    if (_importAddress.empty() || reply.text != _importAddress) {
        SetHint(_views.txtLogHintImport,
                "Your imported address does not match your registered address!\nTry again or contact us!");
        SetField(_views.ifPK, "");
        co_return;
    }
    SetHint(_views.txtLogHintImport, "Your Zorvek Wallet was imported... Just a moment!");
    // Address and key are stored as a pair and before the pauses, so leaving the screen during a
    // pause does not lose an import the server has already matched.
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, _importAddress);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, _privateKey);
    co_await Engine::WaitForSeconds{StepSeconds};
    // The reset runs before the balances are read, so the fresh values are written after whatever
    // the reset changes.
    RoundReset::Run();
    co_await Engine::WaitForSeconds{StepSeconds};
    co_await checkWalletAmountCo();
}

// Balances

void Login::checkWallet() {
    StartRoutine(checkWalletAmountCo()).Detach();
}

void Login::getPlayerCoins() {
    StartRoutine(checkWalletAmountCo()).Detach();
}

Engine::Routine<> Login::checkWalletAmountCo() {
    // A failed transport zeroes both balances and ends without the event, so the player stays on
    // this screen. The event comes last on the other path, so its listeners find the new balances
    // stored.
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Balances()};
    if (reply.transportFailed) {
        Engine::Log::Debug("Start---------------------7");
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, 0);
        OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, 0);
        co_return;
    }
    // A reply that cannot be parsed is replaced by a default TokenBalances, and the game screen
    // still opens.
    TokenBalances balances = ReplyGrammar::ReadBalances(reply.text).value_or(TokenBalances{});
    OnlinePrefs::SetInt(OnlinePrefs::ZorvekZVQ, balances.zvq);
    OnlinePrefs::SetInt(OnlinePrefs::ZorvekRUXO, balances.ruxo);
    OnShowGameScreen.Invoke();
}

// Registration and verification

void Login::reg() {
    SetInteractable(_views.bReg, false);
    OnlinePrefs::SetText(OnlinePrefs::ZrvWallet, "");
    OnlinePrefs::SetText(OnlinePrefs::ZrvWalletPK, "");

    const std::string email = FieldText(_views.ifEmailReg);
    const std::string password = FieldText(_views.ifPassReg);
    const std::string confirmation = FieldText(_views.ifPassRegConf);
    // Only the password goes through this check; an e-mail address would fail it for its "@" and
    // ".".
    if (hasSpecialChar(password)) {
        SetHint(_views.txtLogHint1, "Your password contains special characters which are not allowed!");
        SetField(_views.ifPassReg, "");
        SetField(_views.ifPassRegConf, "");
        // The player types another password and tries again.
        SetInteractable(_views.bReg, true);
        return;
    }
    // An empty e-mail is already caught here, since it holds no "@".
    if (email.find('@') == std::string::npos) {
        SetField(_views.ifEmailReg, "");
        SetHint(_views.txtLogHint1, "Please check your Email address!");
        SetInteractable(_views.bReg, true);
        return;
    }
    if (password != confirmation) {
        SetField(_views.ifPassReg, "");
        SetField(_views.ifPassRegConf, "");
        SetHint(_views.txtLogHint1, "The password does not match!");
        SetInteractable(_views.bReg, true);
        return;
    }
    // What still arrives here is mostly a pair of empty passwords: they hold no special character
    // and equal each other, so the earlier checks let them pass.
    if (email.empty() || password.empty() || confirmation.empty()) {
        SetHint(_views.txtLogHint1, "Check your inputs!");
        SetInteractable(_views.bReg, true);
        return;
    }
    StartRoutine(startregCo(email, password)).Detach();
}

// The parameters are values, not references. The routine goes on after reg has returned and its
// locals are gone, and it needs the texts until the request is built.
Engine::Routine<> Login::startregCo(std::string email, std::string password) {
    const std::string ident = Engine::DeviceId::Get(Engine::Runtime::Current().Options().dataDir);
    Engine::Log::Debug(ident);
    GameServerReply reply = co_await GameServerCall{GameServerRequest::Register(email, password, ident)};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHintImport, "Error...\nCode: 22S003");
        SetInteractable(_views.bReg, true);
        co_return;
    }
    if (ReplyGrammar::IsIntegerOne(reply.text)) {
        // The registration fields stay filled when the panels change, because checkVerifyCo sends
        // the same e-mail and password again with the code.
        Show(_views.pReg, false);
        Show(_views.pVerify, true);
        // A verification form shown again after an earlier one was accepted starts usable.
        SetInteractable(_views.bVerify, true);
        SetHint(_views.txtLogHint1,
                "You have received a verification code via mail (check also your spam folder)\nPlease enter "
                "it and "
                "confirm your input");
        co_return;
    }
    SetField(_views.ifEmailReg, "");
    SetField(_views.ifPassReg, "");
    SetField(_views.ifPassRegConf, "");
    SetInteractable(_views.bReg, true);
    SetHint(_views.txtLogHint1, "This email address or device has already been used for registration!");
}

void Login::verify() {
    SetInteractable(_views.bVerify, false);
    if (FieldText(_views.ifPassReg) != FieldText(_views.ifPassRegConf)) {
        return;
    }
    StartRoutine(checkVerifyCo()).Detach();
}

Engine::Routine<> Login::checkVerifyCo() {
    // Copied before the request. The fields can change while it waits, and the pair stored
    // afterwards must be the one the server verified.
    const std::string email = FieldText(_views.ifEmailReg);
    const std::string password = FieldText(_views.ifPassReg);
    GameServerReply reply =
        co_await GameServerCall{GameServerRequest::Verify(email, password, FieldText(_views.ifVeri))};
    if (reply.transportFailed) {
        SetHint(_views.txtLogHintImport, "Error...\nCode: 22S004");
        SetInteractable(_views.bVerify, true);
        co_return;
    }
    if (!ReplyGrammar::IsIntegerOne(reply.text)) {
        // Only the code is cleared; the e-mail and password stay for the next try.
        SetField(_views.ifVeri, "");
        SetInteractable(_views.bVerify, true);
        SetHint(_views.txtLogHint1, "Wrong code\nTry it again!");
        co_return;
    }
    // Stored where TryLogin keeps its own input, so the next start can fill in the new account's
    // e-mail.
    OnlinePrefs::SetText(OnlinePrefs::Email, email);
    OnlinePrefs::SetText(OnlinePrefs::Password, password);
    SetField(_views.ifEmailReg, "");
    SetField(_views.ifPassReg, "");
    SetField(_views.ifPassRegConf, "");
    SetField(_views.ifVeri, "");
    SetHint(_views.txtLogHint1, "Your account has been created, you can log in now!");
    co_await Engine::WaitForSeconds{StepSeconds};
    Show(_views.pVerify, false);
    Show(_views.pLogin, true);
}

// Copying and closing

Engine::IClipboard* Login::Clipboard() const {
    // A clipboard given through SetClipboard goes first. It is a borrowed pointer and must outlive
    // its use here. The result is null without a backend, so callers have to test it.
    if (_clipboard != nullptr) {
        return _clipboard;
    }
    Engine::IBackend* backend = Engine::Runtime::Current().Backend();
    return backend != nullptr ? &backend->Clipboard() : nullptr;
}

// The second argument names an entry of OnlinePrefs and is not the text to copy; the value is
// looked up at the moment of copying.
void Login::Copy(std::string_view hint, std::string_view key) {
    SetHint(_views.txtLogHint, std::string(hint));
    if (Engine::IClipboard* clipboard = Clipboard()) {
        clipboard->SetText(OnlinePrefs::GetText(key));
    } else {
        Engine::Log::Warning("Unable to copy: no clipboard");
    }
    StartRoutine(clearHintsCo()).Detach();
}

void Login::copyAddress() {
    Copy("Address copied!", OnlinePrefs::ZrvWallet);
}

void Login::copyPK() {
    Copy("Private Key copied!", OnlinePrefs::ZrvWalletPK);
}

Engine::Routine<> Login::clearHintsCo() {
    // Clears the three hints together, not just the one Copy wrote.
    co_await Engine::WaitForSeconds{StepSeconds};
    SetHint(_views.txtLogHint, "");
    SetHint(_views.txtLogHint1, "");
    SetHint(_views.txtLogHintImport, "");
}

void Login::closeAddressPanel() {
    Show(_views.pAddress, false);
}

void Login::closeGame() {
    Engine::Runtime::Current().GetDisplay().Quit();
}

}  // namespace Brisko::Game::Logic::Online
