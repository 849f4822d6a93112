/*
 * Decides whether a stored login may be used again, tracks whether the game is playing offline,
 * and guards the uploads and the wallet key. What must outlast the process goes through
 * OnlinePrefs, while the offline flag, the upload guard and the events live in the runtime's
 * SessionState. A queued score stays marked in the preferences until an upload brings a reply, so
 * SendQueuedScore can be called again after a failure. Revealing the wallet key needs a password
 * check first, made locally or by the server.
 */
#include "online/OnlineSession.h"

#include "core/AppPrefs.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "online/AccountWallet.h"
#include "online/GameServer.h"
#include "online/OnlinePrefs.h"
#include "online/ScoreUpload.h"
#include "online/SecretText.h"

#include <sodium.h>

#include <optional>
#include <string>

namespace Brisko::Game::Logic::Online {

namespace {

struct SessionState {
    bool offline = false;
    bool sendingScore = false;
    Engine::Event<bool> offlineChanged;
    Engine::Event<> loggedOut;
    Engine::Event<> loginWanted;
};

SessionState& State() {
    return Engine::RuntimeLocal<SessionState>();
}

Engine::Routine<> SendScoreCo() {
    Engine::Routine<std::optional<std::string>> upload =
        ScoreUpload::UploadCo(Currencies::Wallet::GetScoreTexts());
    const std::optional<std::string> reply = co_await upload;
    // Lowered before the reply is looked at, so that an upload without a reply leaves the score
    // queued and the next SendQueuedScore may try again.
    State().sendingScore = false;
    // The upload carries totals: sent once more after a lost reply, it counts nothing twice.
    if (reply) {
        OnlinePrefs::Delete(OnlineSession::ScoreQueuedKey);
    }
}

}  // namespace

bool OnlineSession::HasKeptLogin() {
    // A password the store could not open (the device key is gone or locked away) is never sent as the empty
    // text: the refusal would forget a login that is still right.
    const Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    // An absent mark reads as 0, so a stored e-mail and password alone do not count as a kept
    // login.
    if (OnlinePrefs::GetInt(KeptLoginKey) != 1 || OnlinePrefs::GetText(OnlinePrefs::Email).empty() ||
        store.SecretsUnreadable()) {
        return false;
    }
    std::string password = OnlinePrefs::GetText(OnlinePrefs::Password);
    // Only the fact that the password is there leaves this method; the copy made for the test is
    // wiped before returning.
    const bool readable = !password.empty();
    sodium_memzero(password.data(), password.size());
    return readable;
}

void OnlineSession::KeepLogin() {
    OnlinePrefs::SetInt(KeptLoginKey, 1);
}

void OnlineSession::ForgetLogin() {
    OnlinePrefs::Delete(KeptLoginKey);
    OnlinePrefs::Delete(OnlinePrefs::Password);
}

bool OnlineSession::Offline() {
    return State().offline;
}

void OnlineSession::SetOffline(bool offline) {
    SessionState& state = State();
    // Listeners hear about changes only: repeating the current state neither logs nor raises the
    // event.
    if (state.offline == offline) {
        return;
    }
    // Stored before the event is raised, so a listener that asks Offline() gets the new state.
    state.offline = offline;
    Engine::Log::Warning(offline ? "The game server cannot be reached: playing offline, trying again"
                                 : "The game server is reached again: online");
    state.offlineChanged.Invoke(offline);
}

Engine::Event<bool>& OnlineSession::OnOfflineChanged() {
    return State().offlineChanged;
}

// The login is forgotten before any event goes out, so a listener that asks HasKeptLogin() already
// gets false.
void OnlineSession::LogOut() {
    ForgetLogin();
    SetOffline(false);
    State().loggedOut.Invoke();
    State().loginWanted.Invoke();
}

Engine::Event<>& OnlineSession::OnLoggedOut() {
    return State().loggedOut;
}

Engine::Event<>& OnlineSession::OnLoginWanted() {
    return State().loginWanted;
}

// The password is taken by value because the routine may be suspended at the server call and needs
// its own copy until the wipe. An empty message is the mark of success throughout: each refusal
// sets one, and the key is read only when none was set.
Engine::Routine<WalletKeyReveal> OnlineSession::RevealWalletKeyCo(std::string password) {
    WalletKeyReveal reveal;
    const std::string email = OnlinePrefs::GetText(OnlinePrefs::Email);
    const AccountWallet account(email);
    if (email.empty()) {
        reveal.message = std::string(NoAccountText);
    } else if (!account.Exists()) {
        reveal.message = std::string(NoWalletText);
    } else if (HasKeptLogin()) {
        // The server accepted the kept password: compared here, in constant time.
        std::string kept = OnlinePrefs::GetText(OnlinePrefs::Password);
        // The sizes are compared first because sodium_memcmp reads the same number of bytes from
        // both buffers.
        const bool right =
            kept.size() == password.size() && sodium_memcmp(kept.data(), password.data(), kept.size()) == 0;
        sodium_memzero(kept.data(), kept.size());
        if (!right) {
            reveal.message = std::string(WrongPasswordText);
        }
    } else {
        GameServerReply reply = co_await GameServerCall{GameServerRequest::Login(email, password)};
        // Asked before the reply text, so that an unreachable server is not reported to the player
        // as a wrong password.
        if (reply.transportFailed) {
            reveal.message = std::string(UncheckedText);
        } else if (reply.text != "1") {
            reveal.message = std::string(WrongPasswordText);
        }
    }
    sodium_memzero(password.data(), password.size());
    if (reveal.message.empty()) {
        reveal.address = account.Address();
        reveal.key = HexDigits(account.Key());
    } else {
        Engine::Log::Warning("The wallet key stays hidden: " + reveal.message);
    }
    co_return reveal;
}

bool OnlineSession::ScoreQueued() {
    return OnlinePrefs::GetInt(ScoreQueuedKey) == 1;
}

void OnlineSession::QueueScore() {
    OnlinePrefs::SetInt(ScoreQueuedKey, 1);
}

void OnlineSession::SendQueuedScore() {
    SessionState& state = State();
    if (!ScoreQueued() || state.sendingScore) {
        return;
    }
    // Raised before the routine starts, so a second call during the upload returns early instead
    // of sending in parallel.
    state.sendingScore = true;
    Utils::RoutineRunner::StartRoutine(SendScoreCo()).Detach();
}

}  // namespace Brisko::Game::Logic::Online
