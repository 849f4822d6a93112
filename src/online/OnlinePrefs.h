#pragma once
// The account and wallet keys of the preference store, read and written the way the online layer needs them:
// an absent text reads as the empty text and an absent integer as 0, without the store's "unable to load"
// messages (absence is the normal state before the first login). Every write is flushed at once, so a
// stored key, address or balance survives a killed process. The keys of SecretKeys() are sealed by the
// store.

#include "engine/prefs/SecretKeyNames.h"

#include "zorveksdk/core/SecretBytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Online {

class OnlinePrefs {
public:
    static constexpr std::string_view Email = "Email";
    static constexpr std::string_view Password = "wallet";
    static constexpr std::string_view ZrvWallet = "zrvWallet";
    static constexpr std::string_view ZrvWalletC = "zrvWalletC";
    static constexpr std::string_view ZrvWalletPK = "zrvWalletPK";
    static constexpr std::string_view ZorvekZVQ = "zorvekZVQ";
    static constexpr std::string_view ZorvekRUXO = "zorvekRUXO";
    static constexpr std::string_view RoundVersion = "RoundVersion";
    static constexpr std::string_view FreeGames = "freeGames";
    static constexpr std::string_view Cfg = "cfg";
    static constexpr std::string_view Pkw1 = "pkw1";
    static constexpr std::string_view Pkw2 = "pkw2";
    static constexpr std::string_view Reset = "reset";

    // What the store must seal: the password and the private keys. The game opens the store with it.
    static Engine::SecretKeyNames SecretKeys();

    static bool Has(std::string_view key);
    static std::string GetText(std::string_view key);
    static int32_t GetInt(std::string_view key);
    static void SetText(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void Delete(std::string_view key);

    // A private key kept as hexadecimal text, read straight into wiped memory; empty when absent, or (logged
    // without the text) when the stored text is not hexadecimal.
    static zorveksdk::core::SecretBytes GetKey(std::string_view key);
    static void SetKey(std::string_view key, const zorveksdk::core::SecretBytes& privateKey);
};

}  // namespace Brisko::Game::Logic::Online
