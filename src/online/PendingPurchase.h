#pragma once
// The shop purchase whose payment went out but whose item is not applied yet, kept in the preference store
// so that a purchase survives the app stopping during its confirmation: the next start resumes it. The
// stage says how far it got, so nothing is done twice (the owner's share is sent once, the item applied
// once).

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Game::Logic::Shop {

class PendingPurchase {
public:
    // Preference keys of the shop's and Buyer's records (plain text: a hash and an item key are no secrets).
    static constexpr std::string_view PrefKey = "shopPendingPurchase";
    static constexpr std::string_view BuyerPrefKey = "buyerPendingPurchase";

    enum class Stage {
        // Signed and (about to be) broadcast: the game server has not confirmed it yet.
        Broadcast,
        // Confirmed; the owner's share was started; the item is still to be applied.
        Confirmed
    };

    std::string hash;
    // The shop item's configuration key.
    std::string itemKey;
    Stage stage = Stage::Broadcast;

    // The stored record; nothing when there is none, or (logged) when it cannot be read.
    static std::optional<PendingPurchase> Load(std::string_view prefKey = PrefKey);
    // Writes and flushes at once.
    void Save(std::string_view prefKey = PrefKey) const;
    // Removes the record; with flush = false it goes with the caller's next commit.
    static void Clear(bool flush = true, std::string_view prefKey = PrefKey);

    std::string ToText() const;
    static std::optional<PendingPurchase> FromText(std::string_view text);
};

}  // namespace Brisko::Game::Logic::Shop
