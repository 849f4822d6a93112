#pragma once
// The shop: which configured items can be bought now, and the purchases of them. A purchase checks the token
// balance with the game server, pays the shop's receiving address with a signed token transfer, waits for
// the game server to confirm it and applies the item; the owner's share is the game server's to pay, unless
// the deployment configures the shop key for the game to send it.
//
// Each item has at most one purchase, and each purchase ends with a message (OnPurchaseChanged): other items
// can be bought while one waits. A confirmation that does not come within the configured time leaves its
// purchase waiting (the pending record kept) until the player checks again or the next start does. A paid
// purchase is kept in the preference store (PendingPurchase) until its item is applied or its payment
// failed, so a stop at any moment never loses it nor applies it twice; Initialize resumes it.
//
// The token balances are read from the game server by every purchase and by RefreshBalances (the shop popup
// asks when it opens and while it is open); a read that fails keeps the last known balances and says so.

#include "core/PlainSingleton.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "online/BalanceReader.h"
#include "online/PendingPurchase.h"
#include "online/ShopConfig.h"
#include "online/ShopItemData.h"
#include "online/TokenPayment.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brisko::Game::Logic::Shop {

struct ShopItemState {
    bool isAvailable = false;
};

// Every configured item with its state, in configuration order.
using ShopItems = std::vector<std::pair<std::shared_ptr<ShopItemData>, ShopItemState>>;

// Where the purchase of one item stands.
struct ShopPurchase {
    enum class Stage {
        // Checking the balance, paying, confirming or applying.
        Running,
        // Paid, but the game server has not decided yet: the player may check again.
        Waiting,
        // Over, with its last message.
        Ended
    };
    std::string itemKey;
    Stage stage = Stage::Running;
    std::string message;
};

class ShopController : public Utils::PlainSingleton<ShopController> {
public:
    static constexpr double AvailabilityCheckingInterval = 1.0;
    // The item kinds of a purchase: what it is paid with.
    static constexpr int RuxoItem = 1;
    static constexpr int ZvqItem = 2;

    // The shop's messages that are not the game server's own.
    static constexpr std::string_view AlreadyRunningText = "This purchase is already running!";
    static constexpr std::string_view WaitingText =
        "Your payment is waiting for confirmation.\nCheck again in a moment!";
    static constexpr std::string_view BalanceUnreadText = Online::BalanceReader::UnreadText;
    static constexpr std::string_view NotSentText = "The payment could not be sent!\nPlease try again later.";
    static constexpr std::string_view NotForSaleText = "This item cannot be bought at the moment.";

    ShopController() = default;

    // The items of the game's shop configuration.
    void Initialize(const ShopConfig& config);
    // Stops the availability routine and the running purchases (a paid one resumes at the next Initialize).
    void Dispose();
    // Builds the items afresh from the configured ones, every one unavailable.
    void InitShopItems();

    const ShopItems& Items() const { return _items; }
    Engine::Event<const ShopItems&>& OnShopUpdated() { return _onShopUpdated; }

    // Starts a purchase; false (nothing started) for an item not in the shop or whose purchase is under way
    // (said in its message).
    bool Buy(const ShopItemData& data);
    // Asks the game server again about a waiting purchase.
    void CheckAgain(const ShopItemData& data);
    bool IsPurchaseRunning() const;
    // The item's purchase, or nothing when it has none.
    const ShopPurchase* Purchase(std::string_view itemKey) const;
    // The purchase that changed last, whose message the shop shows.
    const ShopPurchase* LatestPurchase() const;
    // Raised after each change of a purchase.
    Engine::Event<const ShopPurchase&>& OnPurchaseChanged() { return _onPurchaseChanged; }

    // Reads the token balances from the game server unless a read is under way; a failure keeps the last
    // known ones and raises OnBalancesUnread.
    void RefreshBalances();
    Engine::Event<>& OnBalancesUnread() { return _onBalancesUnread; }

    // The payment of a price (whole tokens incl. the fee) and the owner's share of it, by item kind.
    static std::int64_t PaymentAmount(int item, std::int64_t price);
    static std::int64_t OwnerShare(int item, std::int64_t price);

private:
    void CheckAvailability();
    Engine::Routine<> AvailabilityCheckingCo();
    Engine::Routine<> BuyCo(std::shared_ptr<ShopItemData> data);
    // From the confirmation (stage Broadcast), the owner's share (stage Confirmed or Sharing) to the applied
    // item.
    Engine::Routine<> CompleteCo(std::shared_ptr<ShopItemData> data, PendingPurchase pending);
    // The owner's share `a` (whole tokens incl. the fee) from the shop account, where the game sends it.
    Engine::Routine<> SendTWCo(PendingPurchase pending, std::int64_t a);
    Engine::Routine<> RefreshBalancesCo();
    void Resume();
    void Start(const std::string& itemKey, Engine::Routine<> routine);
    void ApplyItem(const ShopItemData& data, const PendingPurchase& pending);
    void Show(const std::string& itemKey, ShopPurchase::Stage stage, std::string message);
    void End(const std::string& itemKey, std::string message) {
        Show(itemKey, ShopPurchase::Stage::Ended, std::move(message));
    }
    std::shared_ptr<ShopItemData> FindItem(std::string_view key) const;
    // Whether applying the item gives the player something (a boost or a coin package).
    static bool Grantable(const ShopItemData& data);
    static int ItemKind(const ShopItemData& data);

    // The items of the configuration Initialize was given (shared with it).
    std::vector<std::shared_ptr<ShopItemData>> _configuredItems;
    ShopItems _items;
    Engine::RoutineHandle _availabilityCheckingCo;
    Engine::Event<const ShopItems&> _onShopUpdated;
    Engine::Event<const ShopPurchase&> _onPurchaseChanged;
    Engine::Event<> _onBalancesUnread;
    // Each item's purchase, in the order of their last change (the latest last), and its routine.
    std::vector<ShopPurchase> _purchases;
    // One payment is built, signed and broadcast at a time: two at once would both take the same nonce.
    // (Before the routines: a stopped purchase clears it as its frame goes.)
    bool _paying = false;
    std::map<std::string, Engine::RoutineHandle, std::less<>> _purchaseCos;
    Engine::RoutineHandle _balancesCo;
};

}  // namespace Brisko::Game::Logic::Shop
