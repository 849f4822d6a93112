/*
 * Keeps one wallet key per account in the device's preferences. The entries for the key, its
 * address and an "unbound" mark share a slot name made from a hash of the account's email, each
 * under its own prefix. Keep writes all three together, MarkBound later removes the mark, and
 * AdoptLegacy moves the older single device key into the slot of the account it belongs to.
 */
#include "online/AccountWallet.h"

#include "core/AppPrefs.h"
#include "engine/base/Hex.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "online/OnlinePrefs.h"
#include "online/SecretText.h"
#include "zorveksdk/core/Wallet.h"

#include <sodium.h>

#include <array>
#include <cctype>
#include <exception>

namespace Brisko::Game::Logic::Online {

namespace {

std::string PrefName(std::string_view prefix, const std::string& slot) {
    return std::string(prefix) + slot;
}

}  // namespace

// Outer spaces and ASCII case do not matter: " Ann " and "ann" give the same slot. Stored keys are
// found only through this name, so a change to the steps here would leave them out of reach.
std::string AccountWallet::Slot(std::string_view email) {
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front()))) {
        email.remove_prefix(1);
    }
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back()))) {
        email.remove_suffix(1);
    }
    std::string normalised(email);
    for (char& c : normalised) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(normalised.data()),
                       normalised.size());
    // Half of the 32-byte hash is used, which makes a name of 32 hex digits.
    return Engine::Hex::Encode(std::span(hash).first(16));
}

// A key the wallet class rejects with an exception gives an empty string, so callers must treat
// empty as a failure.
std::string AccountWallet::AddressOf(const zorveksdk::core::SecretBytes& privateKey) {
    try {
        return zorveksdk::core::Wallet(privateKey.View()).GetAccount().Address().Bech32();
    } catch (const std::exception& error) {
        Engine::Log::ErrorFormat("Unable to derive an address from the private key: {0}", error.what());
        return {};
    }
}

AccountWallet::AccountWallet(std::string_view email) : _slot(Slot(email)) {}

AccountWallet AccountWallet::Current() {
    return AccountWallet(OnlinePrefs::GetText(OnlinePrefs::Email));
}

bool AccountWallet::Exists() const {
    return !Key().Empty();
}

zorveksdk::core::SecretBytes AccountWallet::Key() const {
    return OnlinePrefs::GetKey(PrefName(KeyPrefix, _slot));
}

std::string AccountWallet::Address() const {
    return OnlinePrefs::GetText(PrefName(AddressPrefix, _slot));
}

bool AccountWallet::IsBound() const {
    // Only the unbound state is written down, so a slot without the mark counts as bound.
    return OnlinePrefs::GetText(PrefName(UnboundPrefix, _slot)).empty();
}

void AccountWallet::Keep(const zorveksdk::core::SecretBytes& key, std::string_view address, bool bound) {
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    // Must run before the slot is overwritten. Saving the same key again makes no copy.
    if (zorveksdk::core::SecretBytes previous = Key(); !previous.Empty() && !previous.Equals(key)) {
        // The old address is part of the name, so keys replaced one after another do not overwrite
        // each other.
        const std::string aside = _slot + "." + Address();
        store.SetString(PrefName(KeyPrefix, aside), AsText(HexDigits(previous)));
        store.SetString(PrefName(AddressPrefix, aside), Address());
        Engine::Log::Warning("A replaced wallet key is kept aside on this device");
    }
    // The key, its address and whether it is bound change in one commit: never a key without its address.
    store.SetString(PrefName(KeyPrefix, _slot), AsText(HexDigits(key)));
    store.SetString(PrefName(AddressPrefix, _slot), address);
    const std::string unbound = PrefName(UnboundPrefix, _slot);
    if (!bound) {
        store.SetString(unbound, "1");
    } else if (store.HasKey(unbound)) {
        store.DeleteKey(unbound);
    }
    store.Flush();
}

void AccountWallet::MarkBound() {
    OnlinePrefs::Delete(PrefName(UnboundPrefix, _slot));
}

bool AccountWallet::AdoptLegacy(std::string_view boundAddress) {
    zorveksdk::core::SecretBytes legacy = OnlinePrefs::GetKey(OnlinePrefs::ZrvWalletPK);
    // An empty bound address is refused before the comparison, because AddressOf also returns
    // empty on failure and the two would match.
    if (legacy.Empty() || boundAddress.empty() || AddressOf(legacy) != boundAddress) {
        return false;
    }
    Keep(legacy, boundAddress, true);
    // Deleted only after Keep has stored the key in the slot; the other way round, an interruption
    // in between could lose it.
    OnlinePrefs::Delete(OnlinePrefs::ZrvWalletPK);
    Engine::Log::Debug("The device's wallet now belongs to the account whose address it is");
    return true;
}

}  // namespace Brisko::Game::Logic::Online
