#pragma once
// The shop: which configured items can be bought now, and the purchase of one of them. A purchase checks the
// token balance with the game server, pays the shop's receiving address with a signed token transfer, waits
// for the game server to confirm it, forwards the owner's share from the shop account and applies the item.
//
// A purchase whose payment was signed is kept in the preference store (PendingPurchase) until its item is
// applied or its payment failed; Initialize resumes it. Only one purchase runs at a time: a second Buy while
// one runs (a double tap) starts no second payment.

#include "core/PlainSingleton.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "online/PendingPurchase.h"
#include "online/ShopConfig.h"
#include "online/ShopItemData.h"

#include <cstdint>
#include <memory>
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

class ShopController : public Utils::PlainSingleton<ShopController> {
public:
    static constexpr double AvailabilityCheckingInterval = 1.0;
    // The item kinds of a purchase: what it is paid with.
    static constexpr int RuxoItem = 1;
    static constexpr int ZvqItem = 2;

    ShopController() = default;

    // The items of the game's shop configuration.
    void Initialize(const ShopConfig& config);
    // Stops the availability routine and a running purchase (a paid one resumes at the next Initialize).
    void Dispose();
    // Builds the items afresh from the configured ones, every one unavailable.
    void InitShopItems();

    const ShopItems& Items() const { return _items; }
    Engine::Event<const ShopItems&>& OnShopUpdated() { return _onShopUpdated; }

    // The shop's message text, and its change (the shop popup shows it).
    const std::string& txtHint() const { return _txtHint; }
    Engine::Event<const std::string&>& OnHintChanged() { return _onHintChanged; }

    // Starts a purchase; false (nothing started) while another purchase runs or for an item not in the shop.
    bool Buy(const ShopItemData& data);
    bool IsPurchaseRunning() const { return _purchaseCo.IsRunning(); }
    // Sends the owner's share `a` (whole tokens incl. the fee) from the shop account.
    void SendTW(int item, std::int64_t a);

    // The payment of a price (whole tokens incl. the fee) and the owner's share of it, by item kind.
    static std::int64_t PaymentAmount(int item, std::int64_t price);
    static std::int64_t OwnerShare(int item, std::int64_t price);

private:
    void CheckAvailability();
    Engine::Routine<> AvailabilityCheckingCo();
    Engine::Routine<> BuyCo(std::shared_ptr<ShopItemData> data);
    // From the confirmation (stage Broadcast) or from the owner's share (stage Confirmed) to the applied
    // item.
    Engine::Routine<> CompleteCo(std::shared_ptr<ShopItemData> data, PendingPurchase pending);
    Engine::Routine<> SendTWCo(int item, std::int64_t a);
    void Resume();
    void ApplyItem(const ShopItemData& data);
    void ShowHint(std::string text);
    std::shared_ptr<ShopItemData> FindItem(std::string_view key) const;
    static int ItemKind(const ShopItemData& data);

    // The items of the configuration Initialize was given (shared with it).
    std::vector<std::shared_ptr<ShopItemData>> _configuredItems;
    ShopItems _items;
    Engine::RoutineHandle _availabilityCheckingCo;
    Engine::RoutineHandle _purchaseCo;
    Engine::Event<const ShopItems&> _onShopUpdated;
    Engine::Event<const std::string&> _onHintChanged;
    std::string _txtHint;
};

}  // namespace Brisko::Game::Logic::Shop
