#pragma once
// The online bench with a shop: brisko-localnet confirming payments to the shop's receiving address and
// paying the owner's share from the shop account (or, for a deployment whose game sends the share itself,
// leaving that to the game, which then has the shop key), a player account bound to a fresh chain key, the
// shipped shop configuration, and the game's boosts and shop controllers initialised as the main scene does.
// StartGame() runs that start again after a Restart().

#include "online/OnlineTest.h"
#include "online/PendingPurchase.h"
#include "online/ShopController.h"

#include "content/GlobalConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Brisko::Testing {

class ShopTestBench : public OnlineTest {
protected:
    static constexpr std::int64_t ZvqUnit = 100'000'000;
    static constexpr std::int64_t RuxoUnit = 1'000;
    static constexpr const char* Zvq = "ZVQ-2U7V";
    static constexpr const char* Ruxo = "RUXO-3EX7";

    // The shop account's key, which the stand-in holds (and a deployment may give the game in two parts).
    static constexpr const char* ShopKey = "fd17c7fa6ab31ecbdedb3e8f370cc7a4b8db0607412e868726096b4bbda9ede2";

    enum class Receiver { Shop, Buyer };
    enum class ShareBy { Server, Game };
    // The game server confirms payments to the shop's receiving address, or to Buyer's; the owner's share is
    // paid by the server or sent by the game.
    explicit ShopTestBench(Receiver receiver = Receiver::Shop, ShareBy share = ShareBy::Server);
    ~ShopTestBench() override;

    // Initialises the boosts and the shop (which resumes a pending purchase).
    void StartGame();
    // Ends the run without saving (a killed app) and starts the game again on the same store.
    void RestartGame();

    Game::Logic::Shop::ShopController& Shop() { return Game::Logic::Shop::ShopController::Instance(); }
    const Game::Logic::Shop::ShopItemData& Item(const std::string& key) const;
    // Boosts of the item's type that are active now.
    size_t ActiveBoosts(const std::string& itemKey) const;
    // The message of the purchase that changed last, as the shop popup shows it.
    std::string Hint() {
        const Game::Logic::Shop::ShopPurchase* latest = Shop().LatestPurchase();
        return latest != nullptr ? latest->message : std::string();
    }
    bool HasPending(const std::string& itemKey = "tap_x2") {
        return Store().HasKey(Game::Logic::Shop::PendingPurchase::KeyOf(itemKey));
    }
    // Runs the game again with the shipped shop as the edit rewrites its text (from a copy of the
    // configuration).
    void UseShop(const std::function<std::string(std::string)>& edit);
    // Shorter confirmation limits, so a test can see them run out.
    void UseConfirmation(Game::Logic::Online::ConfirmationPolicy policy);

    void Mint(const std::string& address, const std::string& token, const std::string& amount);
    // Transactions the ledger applied that were sent from the address.
    size_t AppliedFrom(const std::string& address);

    std::shared_ptr<const Content::GlobalConfig> config;
    std::string playerAddress;
    std::string shopAccountAddress;
};

}  // namespace Brisko::Testing
