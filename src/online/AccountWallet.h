#pragma once
// The chain wallet of one account on this device, kept under preference keys of its own, so no account ever
// uses or overwrites another account's key: "zrvWalletPK.<slot>" (sealed by the store), "zrvWallet.<slot>"
// and, while the game server has not yet bound the address to the account, "zrvWalletUnbound.<slot>". The
// slot is a hash of the account's normalised e-mail address, so no key name reveals it.
//
// A key is never deleted: one replaced by another key (an import over a key the server never bound) stays
// under "zrvWalletPK.<slot>.<address>" with its address beside it. Older versions kept one wallet per device
// ("zrvWalletPK" with "zrvWallet"); AdoptLegacy moves it to the account whose bound address it is, and
// nothing else touches it.

#include "zorveksdk/core/SecretBytes.h"

#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Online {

class AccountWallet {
public:
    static constexpr std::string_view KeyPrefix = "zrvWalletPK.";
    static constexpr std::string_view AddressPrefix = "zrvWallet.";
    static constexpr std::string_view UnboundPrefix = "zrvWalletUnbound.";

    // 32 lower-case hexadecimal characters: the first half of the SHA-256 of the e-mail address, trimmed and
    // with ASCII letters lower-cased.
    static std::string Slot(std::string_view email);
    // The chain address of a private key; empty (logged without the key) when the key cannot make one.
    static std::string AddressOf(const zorveksdk::core::SecretBytes& privateKey);

    explicit AccountWallet(std::string_view email);
    // The wallet of the account that is logged in (the stored "Email").
    static AccountWallet Current();

    // Whether a key is kept for the account.
    bool Exists() const;
    // The private key (32 bytes), empty when none is kept.
    zorveksdk::core::SecretBytes Key() const;
    std::string Address() const;
    // False while the game server has not confirmed the binding of the address.
    bool IsBound() const;

    // Keeps the key and its address together (one commit); a different key the account had is set aside.
    void Keep(const zorveksdk::core::SecretBytes& key, std::string_view address, bool bound);
    void MarkBound();

    // The device's single wallet of older versions, when it is the wallet of `boundAddress`: moved to this
    // account (true), else left where it is.
    bool AdoptLegacy(std::string_view boundAddress);

private:
    std::string _slot;
};

}  // namespace Brisko::Game::Logic::Online
