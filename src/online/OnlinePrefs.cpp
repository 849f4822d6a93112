/*
 * Reads and writes single named values in the app's one preference store. Each write is flushed
 * before the call returns, so callers need no save step of their own. Private keys pass through
 * the same store as hexadecimal text and are handed out as SecretBytes.
 */
#include "online/OnlinePrefs.h"

#include "core/AppPrefs.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "online/AccountWallet.h"
#include "online/SecretText.h"

#include <sodium.h>

namespace Brisko::Game::Logic::Online {

Engine::SecretKeyNames OnlinePrefs::SecretKeys() {
    // "zrvWalletPK" is the single wallet of older versions, read until it moves to its account.
    return {{std::string(Password), std::string(ZrvWalletPK), std::string(Pkw1), std::string(Pkw2)},
            {std::string(AccountWallet::KeyPrefix)}};
}

bool OnlinePrefs::Has(std::string_view key) {
    return Storage::AppPrefs::Store().HasKey(key);
}

std::string OnlinePrefs::GetText(std::string_view key) {
    return Storage::AppPrefs::Store().GetString(key).value_or(std::string());
}

// A missing entry reads as 0, just like a stored 0; Has tells them apart.
int32_t OnlinePrefs::GetInt(std::string_view key) {
    return Storage::AppPrefs::Store().GetInt(key).value_or(0);
}

void OnlinePrefs::SetText(std::string_view key, std::string_view value) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    store.SetString(key, value);
    store.Flush();
}

void OnlinePrefs::SetInt(std::string_view key, int32_t value) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    store.SetInt(key, value);
    store.Flush();
}

void OnlinePrefs::Delete(std::string_view key) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    // An absent key costs no flush.
    if (store.HasKey(key)) {
        store.DeleteKey(key);
        store.Flush();
    }
}

zorveksdk::core::SecretBytes OnlinePrefs::GetKey(std::string_view key) {
    std::optional<std::string> text = Storage::AppPrefs::Store().GetString(key);
    if (!text || text->empty()) {
        return {};
    }
    // Two digits make one byte, so 64 digits give 32 bytes.
    zorveksdk::core::SecretBytes bytes(text->size() / 2);
    const bool read = Engine::Hex::DecodeTo(*text, bytes.Span());
    // Wiped before the result is checked, so the digits don't linger in this string on the failure
    // path either.
    sodium_memzero(text->data(), text->size());
    if (!read) {
        Engine::Log::ErrorFormat("Unable to read the private key stored under {0}: it is not hexadecimal",
                                 key);
        return {};
    }
    return bytes;
}

void OnlinePrefs::SetKey(std::string_view key, const zorveksdk::core::SecretBytes& privateKey) {
    // The temporary digits live until SetText returns, so the view of them stays valid throughout
    // the write.
    SetText(key, AsText(HexDigits(privateKey)));
}

}  // namespace Brisko::Game::Logic::Online
