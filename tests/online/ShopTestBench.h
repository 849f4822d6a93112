#pragma once
// The online bench with a shop: brisko-localnet confirming payments to the shop's receiving address, a player
// account bound to a fresh chain key, the shipped shop configuration, and the game's boosts and shop
// controllers initialised as the main scene does. StartGame() runs that start again after a Restart().

#include "online/OnlineTest.h"
#include "online/ShopController.h"

#include "content/GlobalConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brisko::Testing {

class ShopTestBench : public OnlineTest {
protected:
    static constexpr std::int64_t ZvqUnit = 100'000'000;
    static constexpr std::int64_t RuxoUnit = 1'000;
    static constexpr const char* Zvq = "ZVQ-2U7V";
    static constexpr const char* Ruxo = "RUXO-3EX7";

    // The game server confirms payments to the shop's receiving address, or to Buyer's.
    explicit ShopTestBench(bool buyerPayments = false);
    ~ShopTestBench() override;

    // Initialises the boosts and the shop (which resumes a pending purchase).
    void StartGame();
    // Ends the run without saving (a killed app) and starts the game again on the same store.
    void RestartGame();

    Game::Logic::Shop::ShopController& Shop() { return Game::Logic::Shop::ShopController::Instance(); }
    const Game::Logic::Shop::ShopItemData& Item(const std::string& key) const;
    // Boosts of the item's type that are active now.
    size_t ActiveBoosts(const std::string& itemKey) const;
    std::string Hint() { return Shop().txtHint(); }
    bool HasPending() { return Store().HasKey("shopPendingPurchase"); }

    void Mint(const std::string& address, const std::string& token, const std::string& amount);
    // Transactions the ledger applied that were sent from the address.
    size_t AppliedFrom(const std::string& address);

    std::shared_ptr<const Content::GlobalConfig> config;
    std::string playerAddress;
    std::string shopAccountAddress;
};

}  // namespace Brisko::Testing
