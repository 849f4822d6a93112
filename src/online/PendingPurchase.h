#pragma once
// A shop purchase whose payment went out but whose item is not applied yet, kept in the preference store
// (one record per item) so that a purchase survives the app stopping at any moment: the next start resumes
// it. The stage says how far it got, so nothing is done twice (the owner's share is sent once, the item
// applied once).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Game::Logic::Shop {

class PendingPurchase {
public:
    // Preference keys of the shop's records ("shopPendingPurchase.<item>"; older versions kept one record
    // under the bare name) and of Buyer's (plain text: a hash and an item key are no secrets).
    static constexpr std::string_view PrefKey = "shopPendingPurchase";
    static constexpr std::string_view BuyerPrefKey = "buyerPendingPurchase";

    enum class Stage {
        // Signed and (about to be) broadcast: the game server has not confirmed it yet.
        Broadcast,
        // Confirmed and withdrawn; the owner's share (where the game sends it) is still to go out.
        Confirmed,
        // The owner's share is built on the shop account's nonce `shareNonce`: sending it again can only
        // repeat that one transfer, never add a second.
        Sharing
    };

    std::string hash;
    // The shop item's configuration key.
    std::string itemKey;
    Stage stage = Stage::Broadcast;
    std::int64_t shareNonce = 0;

    // The shop's record of an item.
    static std::string KeyOf(std::string_view itemKey);
    // Every stored shop record (the older single one included).
    static std::vector<PendingPurchase> LoadShop();

    // The stored record; nothing when there is none, or (logged) when it cannot be read.
    static std::optional<PendingPurchase> Load(std::string_view prefKey);
    // Writes and flushes at once, under the item's key unless another is given.
    void Save() const { Save(KeyOf(itemKey)); }
    void Save(std::string_view prefKey) const;
    // Removes the record (and the older single one); with flush = false it goes with the caller's next
    // commit.
    void Clear(bool flush = true) const;
    static void Clear(std::string_view prefKey, bool flush = true);

    std::string ToText() const;
    static std::optional<PendingPurchase> FromText(std::string_view text);
};

}  // namespace Brisko::Game::Logic::Shop
