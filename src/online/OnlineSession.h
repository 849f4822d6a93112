#pragma once
// Whether the player stays logged in, and whether the game plays without its server.
//
// A login the server accepted is kept until the player logs out: the e-mail ("Email") and the password
// ("wallet", sealed by the store like the wallet keys) stay, and "keptLogin" says they may be sent again by
// themselves at the next start. A kept login the server refuses is forgotten.
//
// When the game server cannot be reached as the kept login starts, the player plays the local progress: the
// session is offline, the online features say they are unavailable, and the login is tried again in the
// background until the server answers. A score the player saves meanwhile waits ("scoreUploadQueued") and is
// sent once the login completes.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "zorveksdk/core/SecretBytes.h"

#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Online {

// What "show my wallet key" may show: the message when the key stays hidden, else the address and the key's
// hexadecimal digits.
struct WalletKeyReveal {
    std::string message;
    std::string address;
    zorveksdk::core::SecretBytes key;
};

class OnlineSession {
public:
    static constexpr std::string_view KeptLoginKey = "keptLogin";
    static constexpr std::string_view ScoreQueuedKey = "scoreUploadQueued";

    // The background login's pauses: the first, the growth after each miss, and the longest.
    static constexpr double RetryFirstSeconds = 2;
    static constexpr double RetryFactor = 2;
    static constexpr double RetryMaxSeconds = 60;

    // What the online features show while the session is offline.
    static constexpr std::string_view OfflineText =
        "Offline: the game server cannot be reached.\nYour progress is saved on this device.";
    static constexpr std::string_view ShopOfflineText =
        "Purchases with tokens are unavailable while the game server cannot be reached.";
    static constexpr std::string_view LeaderboardOfflineText = "Leaderboard unavailable while offline";
    static constexpr std::string_view ScoreQueuedText =
        "The game server cannot be reached: your score is uploaded as soon as it is back.";
    static constexpr std::string_view NoAccountText = "Log in first: the wallet key belongs to your account.";
    static constexpr std::string_view NoWalletText = "No wallet key is kept on this device for this account.";
    static constexpr std::string_view WrongPasswordText = "Wrong password: your wallet key stays hidden.";
    static constexpr std::string_view UncheckedText =
        "Your password cannot be checked: the game server cannot be reached.";

    // A stored e-mail and password that the server accepted and the player has not logged out of.
    static bool HasKeptLogin();
    static void KeepLogin();
    // Removes the password and the mark; the e-mail stays for the log-in form.
    static void ForgetLogin();

    // Playing the local progress while the game server cannot be reached.
    static bool Offline();
    static void SetOffline(bool offline);
    // Raised with the new state.
    static Engine::Event<bool>& OnOfflineChanged();

    // Forgets the kept login and ends the online session.
    static void LogOut();
    static Engine::Event<>& OnLoggedOut();
    // The main menu is to show the log-in panel: after a log-out, or when the background login of an offline
    // start was refused or needs the player.
    static Engine::Event<>& OnLoginWanted();

    // The logged-in account's wallet key, once the password is right: checked against the kept login's
    // (sealed) password, or by the game server when no login is kept. `password` is wiped.
    static Engine::Routine<WalletKeyReveal> RevealWalletKeyCo(std::string password);

    // A score upload waiting for the server; sent (and cleared) by SendQueuedScore once online.
    static bool ScoreQueued();
    static void QueueScore();
    static void SendQueuedScore();
};

}  // namespace Brisko::Game::Logic::Online
