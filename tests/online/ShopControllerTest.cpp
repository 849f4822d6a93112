#include "online/ShopTestBench.h"

#include "content/ConfigReader.h"
#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "engine/assets/Assets.h"
#include "engine/device/TempDir.h"
#include "engine/runtime/Time.h"
#include "localnet/LocalnetAdmin.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"
#include "online/PendingPurchase.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Boosts::BoostsController;
using Game::Logic::Shop::PendingPurchase;
using Game::Logic::Shop::ShopController;
using Game::Logic::Shop::ShopPurchase;

constexpr const char* Waiting = "Pls wait....!";
constexpr const char* Checking = "Please wait, your transaction is being checked!";
constexpr const char* Success = "The transaction was successful!";
constexpr const char* Failed =
    "The transaction has failed! Please check your last transaction to find out the reason!";

class ShopPurchaseTest : public ShopTestBench {
protected:
    explicit ShopPurchaseTest(ShareBy share = ShareBy::Server) : ShopTestBench(Receiver::Shop, share) {
        Shop().OnPurchaseChanged().Add([this](const ShopPurchase& purchase) {
            if (hints.empty() || hints.back() != purchase.message) {
                hints.push_back(purchase.message);
            }
        });
    }
    bool Over(const std::string& itemKey) {
        const ShopPurchase* purchase = Shop().Purchase(itemKey);
        return purchase != nullptr && purchase->stage == ShopPurchase::Stage::Ended;
    }
    // The messages of the ledger's applied transactions, in order.
    std::vector<std::string> AppliedMessages() {
        std::vector<std::string> messages;
        for (const auto& record : server->Admin().Transactions()) {
            if (record.status == "applied") {
                messages.push_back(record.tx.message);
            }
        }
        return messages;
    }
    // The pending record's stage, or nothing without one.
    std::optional<PendingPurchase::Stage> Stage(const std::string& itemKey = "tap_x2") {
        std::optional<PendingPurchase> pending = PendingPurchase::Load(PendingPurchase::KeyOf(itemKey));
        return pending ? std::optional(pending->stage) : std::nullopt;
    }

    // Every distinct message the purchases showed, in order.
    std::vector<std::string> hints;
};

// The worked example: a boost priced 200 ZVQ, from minted tokens to the applied boost. The node builds the
// transfer, checks its signature and nonce and charges its 34 ZVQ fee in the transferred token; the game
// server confirms it and pays the owner's share from the shop account.
TEST_F(ShopPurchaseTest, BoostPricedTwoHundredZvqIsPaidConfirmedSharedAndApplied) {
    Mint(playerAddress, Zvq, "200");
    const std::string owner = settings.Shop().toAddressOwner;
    const std::string shop = settings.Shop().toAddress;
    const std::int64_t shopBefore = Units(shop, Zvq);
    int updates = 0;
    Shop().OnShopUpdated().Add([&](const auto&) { ++updates; });
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    EXPECT_EQ(Hint(), Waiting);

    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && Over("tap_x2"); }));
    EXPECT_TRUE(StepUntil([&] { return Units(owner, Zvq) == 32 * ZvqUnit; }));
    EXPECT_EQ(hints, (std::vector<std::string>{Waiting, Checking, Success}));
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(Item("tap_x2").Boost()->BoostType()));

    // The player paid 166 and the fee; the shop account forwarded (200 - 68) / 2 = 66: 32 and the fee.
    EXPECT_EQ(Units(playerAddress, Zvq), 0);
    EXPECT_EQ(Units(shop, Zvq) - shopBefore, (166 - 66) * ZvqUnit);
    EXPECT_EQ(AppliedMessages(), (std::vector<std::string>{"Corvalo Brisko Shop: 166 ZVQ-2U7V",
                                                           "Corvalo Brisko Shop income: 32 ZVQ-2U7V"}));
    // The game sends no share of its own, and carries no shop key.
    EXPECT_FALSE(log.ContainsText("OWNER INCOME"));
    EXPECT_EQ(Pref("pkw1"), "<absent>");
    // The balances are read again after the purchase: the header shows what the ledger holds.
    EXPECT_TRUE(StepUntil([&] { return PrefInt("zorvekZVQ") == 0; }));

    // The bought boost makes its item unavailable, reported once; nothing is left pending, and the boost is
    // in the store for the next run; the share stays paid once.
    EXPECT_FALSE(Shop().Items()[0].second.isAvailable);
    StepFor(3.0);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(HasPending());
    EXPECT_EQ(Units(owner, Zvq), 32 * ZvqUnit);
    RestartGame();
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(Item("tap_x2").Boost()->BoostType()));
}

// Offline, no purchase starts: nothing is read, signed or sent, and the message says why.
TEST_F(ShopPurchaseTest, OfflineNoPurchaseStarts) {
    Mint(playerAddress, Zvq, "200");
    Game::Logic::Online::OnlineSession::SetOffline(true);
    EXPECT_FALSE(Shop().Buy(Item("tap_x2")));
    EXPECT_EQ(Hint(), Game::Logic::Online::OnlineSession::ShopOfflineText);
    StepFor(3.0);
    EXPECT_FALSE(HasPending());
    EXPECT_EQ(Units(playerAddress, Zvq), 200 * ZvqUnit);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);
    Game::Logic::Online::OnlineSession::SetOffline(false);
    EXPECT_TRUE(Shop().Buy(Item("tap_x2")));
}

// 100 RUXO for the pet: 76 RUXO to the shop, and an owner's share of (100 - 48) / 2 = 26, sent as 2 RUXO. The
// game screen's ZVQ counter hears only ZVQ balances meanwhile.
TEST_F(ShopPurchaseTest, PetIsPaidInRuxo) {
    Mint(playerAddress, Zvq, "7");
    Mint(playerAddress, Ruxo, "100");
    std::vector<Engine::Decimal> zvqShown;
    Game::Logic::Currencies::Wallet::OnGemsAmountUpdated().Add(
        [&](Engine::Decimal amount) { zvqShown.push_back(amount); });
    const std::string owner = settings.Shop().toAddressOwner;
    ASSERT_TRUE(Shop().Buy(Item("pet")));
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("pet") == 1 && Units(owner, Ruxo) == 2 * RuxoUnit; }));
    EXPECT_EQ(Units(playerAddress, Ruxo), 0);
    EXPECT_EQ(AppliedMessages(), (std::vector<std::string>{"Corvalo Brisko Shop: 76 RUXO-3EX7",
                                                           "Corvalo Brisko Shop income: 2 RUXO-3EX7"}));
    ASSERT_TRUE(StepUntil([&] { return Over("pet") && PrefInt("zorvekRUXO") == 0; }));
    ASSERT_FALSE(zvqShown.empty());
    for (const Engine::Decimal& shown : zvqShown) {
        EXPECT_EQ(shown, Engine::Decimal(7));
    }
}

TEST_F(ShopPurchaseTest, PendingTwiceThenSuccessAppliesTheBoostOnce) {
    Mint(playerAddress, Zvq, "200");
    server->Admin().SetForcedPending(2);
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Hint() == Checking; }));
    const double checkingFrom = Engine::Time::Now();
    EXPECT_TRUE(HasPending());
    ASSERT_TRUE(StepUntil([&] { return Hint() == Success; }));
    // Two "pending" answers, each followed by another question at least 2 seconds later.
    EXPECT_GE(Engine::Time::Now() - checkingFrom, 4.0);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);
    // The boost follows 2 seconds after the confirmation.
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    StepFor(5.0);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
}

// Payment reaches an address the game server does not count as the shop's: the confirmation says "fail".
TEST_F(ShopPurchaseTest, FailedPaymentAppliesNothing) {
    Mint(playerAddress, Zvq, "200");
    Game::Logic::Online::ShopSettings shop = settings.Shop();
    shop.toAddress = settings.Buyer().toAddress;
    settings.SetShop(shop);
    Game::Logic::Online::OnlineSettings::SetCurrent(settings);
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    EXPECT_EQ(Hint(), Failed);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);
    EXPECT_FALSE(HasPending());
    EXPECT_EQ(Units(settings.Shop().toAddressOwner, Zvq), 0);
    RestartGame();
    StepFor(3.0);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);
}

// The node applies the payment but its answer to the broadcast is lost (a proxy in front of it answers 502):
// the purchase goes on to the confirmation with the signed hash instead of ending with the tokens gone.
TEST_F(ShopPurchaseTest, BroadcastWhoseAnswerIsLostIsConfirmedAndApplied) {
    Mint(playerAddress, Zvq, "200");
    httplib::Server proxy;
    const int nodePort = server->NodePort();
    proxy.Post(".*", [nodePort](const httplib::Request& request, httplib::Response& response) {
        httplib::Client node("127.0.0.1", nodePort);
        auto forwarded = node.Post(request.path.c_str(), request.body, "application/json");
        if (!forwarded || request.path.find("broadcast") != std::string::npos) {
            response.status = 502;
            return;
        }
        response.status = forwarded->status;
        response.set_content(forwarded->body, "application/json");
    });
    const int proxyPort = proxy.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { proxy.listen_after_bind(); });
    zorveksdk::provider::NetworkSettings chain = settings.Chain();
    zorveksdk::provider::NetworkEndpoints endpoints = *chain.Find(zorveksdk::provider::Network::MainNet);
    endpoints.Node = "http://127.0.0.1:" + std::to_string(proxyPort);
    chain.Set(zorveksdk::provider::Network::MainNet, endpoints);
    settings.SetChain(chain);
    Game::Logic::Online::OnlineSettings::SetCurrent(settings);

    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    EXPECT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && Over("tap_x2"); }));
    EXPECT_TRUE(log.ContainsText("Unable to pay: the broadcast got no usable answer"));
    EXPECT_EQ(Hint(), Success);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
    EXPECT_FALSE(HasPending());
    proxy.stop();
    serving.join();
}

// Every purchase ends with a message, its item buyable again: a price that does not cover the fee (the
// configuration refuses prices with a fraction already), or a payment the chain cannot take.
TEST_F(ShopPurchaseTest, EveryPurchaseEndsWithAMessage) {
    // The shipped shop with a price changed, from a copy of the configuration.
    Engine::Testing::TempDir data;
    std::filesystem::copy(std::string(BRISKO_SOURCE_DIR) + "/data/config", data.Path() / "config");
    std::string shopJson;
    {
        std::ifstream in(data.Path() / "config/shop.json");
        shopJson.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    shopJson = std::regex_replace(shopJson, std::regex(R"("amount": "250")"), R"("amount": "30")");
    std::ofstream(data.Path() / "config/shop.json") << shopJson;
    Engine::Assets::SetRoot(data.Path().string());
    config = Content::ConfigReader::LoadGameConfig();
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    StartGame();
    Mint(playerAddress, Zvq, "1000");

    struct Case {
        std::string name;
        std::string item;
        std::function<void()> before;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a price below the fee", "invest_x30", [] {}, std::string(ShopController::NotForSaleText)},
        {"a node that cannot be reached", "tap_x2",
         [&] {
             zorveksdk::provider::NetworkSettings chain = settings.Chain();
             zorveksdk::provider::NetworkEndpoints endpoints =
                 *chain.Find(zorveksdk::provider::Network::MainNet);
             endpoints.Node = "http://127.0.0.1:1";
             chain.Set(zorveksdk::provider::Network::MainNet, endpoints);
             settings.SetChain(chain);
             Game::Logic::Online::OnlineSettings::SetCurrent(settings);
         },
         std::string(ShopController::NotSentText)},
    };
    for (const Case& c : cases) {
        c.before();
        ASSERT_TRUE(Shop().Buy(Item(c.item))) << c.name;
        ASSERT_TRUE(StepUntil([&] { return Over(c.item); })) << c.name;
        EXPECT_EQ(Hint(), c.message) << c.name;
        EXPECT_FALSE(HasPending(c.item)) << c.name;
    }
    EXPECT_EQ(AppliedFrom(playerAddress), 0u);
    EXPECT_EQ(Units(playerAddress, Zvq), 1000 * ZvqUnit);
}

// Without the chain API the account cannot be synchronised: the payment goes on with nonce 0, which the node
// refuses after an earlier purchase. Nothing is paid, nothing is kept, and the purchase says so.
TEST_F(ShopPurchaseTest, PaymentRefusedByTheNodeEndsThePurchase) {
    Mint(playerAddress, Zvq, "600");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    ASSERT_EQ(AppliedFrom(playerAddress), 1u);

    zorveksdk::provider::NetworkSettings chain = settings.Chain();
    zorveksdk::provider::NetworkEndpoints endpoints = *chain.Find(zorveksdk::provider::Network::MainNet);
    endpoints.Api = "http://127.0.0.1:1";
    chain.Set(zorveksdk::provider::Network::MainNet, endpoints);
    settings.SetChain(chain);
    Game::Logic::Online::OnlineSettings::SetCurrent(settings);
    ASSERT_TRUE(Shop().Buy(Item("tap_x30")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x30"); }));
    EXPECT_TRUE(log.ContainsText("Unable to synchronise the account"));
    EXPECT_TRUE(log.ContainsText("Unable to pay: "));
    EXPECT_EQ(Hint(), ShopController::NotSentText);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
    EXPECT_EQ(Units(playerAddress, Zvq), 400 * ZvqUnit);
    EXPECT_EQ(ActiveBoosts("tap_x30"), 0u);
    EXPECT_FALSE(HasPending("tap_x30"));
}

// A second tap on an item whose purchase runs starts no second payment and says why; another item can be
// bought meanwhile, and both payments go through (one after the other, each on its own nonce).
TEST_F(ShopPurchaseTest, ASecondTapSaysThePurchaseRunsAndOtherItemsStayBuyable) {
    Mint(playerAddress, Zvq, "600");
    server->Admin().SetForcedPending(1);
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    EXPECT_FALSE(Shop().Buy(Item("tap_x2")));
    EXPECT_EQ(Hint(), ShopController::AlreadyRunningText);
    ASSERT_TRUE(StepUntil([&] { return Shop().Purchase("tap_x2")->message == Checking; }));
    EXPECT_FALSE(Shop().Buy(Item("tap_x2")));
    EXPECT_TRUE(Shop().Buy(Item("tap_x30")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2") && Over("tap_x30"); }));
    EXPECT_EQ(AppliedFrom(playerAddress), 2u);
    EXPECT_EQ(Units(playerAddress, Zvq), 0);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_EQ(ActiveBoosts("tap_x30"), 1u);
}

// A confirmation that never decides ends after the configured time: the purchase waits, its record stays, the
// shop goes on selling, and checking again (or the next start) finishes it exactly once.
TEST_F(ShopPurchaseTest, AConfirmationThatNeverDecidesLeavesTheShopUsable) {
    UseConfirmation({2, 2, 4, 12});
    Mint(playerAddress, Zvq, "450");
    server->Admin().SetForcedPendingForever();
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Shop().Purchase("tap_x2")->message == Checking; }));
    const double checkingFrom = Engine::Time::Now();
    ASSERT_TRUE(StepUntil([&] { return Shop().Purchase("tap_x2")->stage == ShopPurchase::Stage::Waiting; }));
    // Asked at 0, 2, 6 and 10 seconds; the next wait would pass the 12 seconds.
    EXPECT_GE(Engine::Time::Now() - checkingFrom, 10.0 - 1e-9);
    EXPECT_LT(Engine::Time::Now() - checkingFrom, 12.0);
    EXPECT_EQ(Hint(), ShopController::WaitingText);
    EXPECT_TRUE(HasPending());
    EXPECT_FALSE(Shop().IsPurchaseRunning());
    EXPECT_FALSE(Shop().Buy(Item("tap_x2")));
    EXPECT_EQ(Hint(), ShopController::AlreadyRunningText);

    // The game server decides again: another item sells while the first one still waits.
    server->Admin().SetForcedPending(0);
    ASSERT_TRUE(Shop().Buy(Item("invest_x30")));
    ASSERT_TRUE(StepUntil([&] { return Over("invest_x30"); }));
    EXPECT_EQ(ActiveBoosts("invest_x30"), 1u);
    EXPECT_EQ(Shop().Purchase("tap_x2")->stage, ShopPurchase::Stage::Waiting);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);

    // The next start asks again, within the same limits.
    server->Admin().SetForcedPendingForever();
    RestartGame();
    ASSERT_TRUE(StepUntil([&] {
        return Shop().Purchase("tap_x2") != nullptr &&
               Shop().Purchase("tap_x2")->stage == ShopPurchase::Stage::Waiting;
    }));
    server->Admin().SetForcedPending(0);
    Shop().CheckAgain(Item("tap_x2"));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    EXPECT_EQ(Hint(), Success);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_FALSE(HasPending());
    EXPECT_EQ(AppliedFrom(playerAddress), 2u);
}

// The app stops after the payment went out; the next start finishes the purchase exactly once, whether it
// stopped while the confirmation was asked or after it.
struct StopCase {
    const char* name;
    PendingPurchase::Stage stopAt;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopResumeTest : public ShopPurchaseTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ShopResumeTest, PurchaseStoppedAfterBroadcastIsResumedAtTheNextStartAndAppliedOnce) {
    Mint(playerAddress, Zvq, "200");
    const std::string owner = settings.Shop().toAddressOwner;
    if (GetParam().stopAt == PendingPurchase::Stage::Broadcast) {
        server->Admin().SetForcedPendingForever();
    }
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Stage() == GetParam().stopAt && AppliedFrom(playerAddress) == 1; }));
    const std::string hash = PendingPurchase::Load(PendingPurchase::KeyOf("tap_x2"))->hash;
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);

    server->Admin().SetForcedPending(0);
    RestartGame();
    EXPECT_TRUE(log.ContainsText("Resuming the purchase of tap_x2 (" + hash + ")"));
    if (GetParam().stopAt == PendingPurchase::Stage::Broadcast) {
        // The resumed confirmation is under way: a tap says so.
        EXPECT_TRUE(Shop().IsPurchaseRunning());
        EXPECT_FALSE(Shop().Buy(Item("tap_x2")));
    }
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && !HasPending(); }));
    StepFor(3.0);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_EQ(Units(owner, Zvq), 32 * ZvqUnit);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);

    // The run after that finds nothing to resume and keeps the one boost.
    log.Clear();
    RestartGame();
    StepFor(3.0);
    EXPECT_FALSE(log.ContainsText("Resuming the purchase"));
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_EQ(Units(owner, Zvq), 32 * ZvqUnit);
}

INSTANTIATE_TEST_SUITE_P(Stops, ShopResumeTest,
                         ::testing::Values(StopCase{"WhileConfirming", PendingPurchase::Stage::Broadcast},
                                           StopCase{"AfterConfirmation", PendingPurchase::Stage::Confirmed}),
                         [](const auto& param) { return std::string(param.param.name); });

// A deployment that configures the shop key has the game send the owner's share, once: also when the app
// stops before the share went out, or after it went out but before the item was applied.
class ShopClientShareTest : public ShopPurchaseTest, public ::testing::WithParamInterface<StopCase> {
protected:
    ShopClientShareTest() : ShopPurchaseTest(ShareBy::Game) {}
};

TEST_F(ShopClientShareTest, TheGameSendsTheOwnersShare) {
    Mint(playerAddress, Zvq, "200");
    EXPECT_TRUE(log.ContainsText("The shop key is configured: the game sends the owner's share"));
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && Over("tap_x2"); }));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "OWNER INCOME: 66"));
    EXPECT_EQ(Units(settings.Shop().toAddressOwner, Zvq), 32 * ZvqUnit);
    EXPECT_EQ(AppliedMessages(), (std::vector<std::string>{"Corvalo Brisko Shop: 166 ZVQ-2U7V",
                                                           "Corvalo Brisko Shop income: 32 ZVQ-2U7V"}));
    EXPECT_EQ(AppliedFrom(shopAccountAddress), 1u);
}

TEST_P(ShopClientShareTest, AShareStoppedOnItsWayGoesOutOnce) {
    Mint(playerAddress, Zvq, "200");
    const std::string owner = settings.Shop().toAddressOwner;
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] {
        return Stage() == GetParam().stopAt &&
               (GetParam().stopAt != PendingPurchase::Stage::Sharing || Units(owner, Zvq) == 32 * ZvqUnit);
    }));
    RestartGame();
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && !HasPending(); }));
    StepFor(3.0);
    EXPECT_EQ(Units(owner, Zvq), 32 * ZvqUnit);
    EXPECT_EQ(AppliedFrom(shopAccountAddress), 1u);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stops, ShopClientShareTest,
                         ::testing::Values(StopCase{"BeforeTheShare", PendingPurchase::Stage::Confirmed},
                                           StopCase{"AfterTheShareWentOut", PendingPurchase::Stage::Sharing}),
                         [](const auto& param) { return std::string(param.param.name); });

// The balance check before any payment: what the game server's answer leads to.
TEST_F(ShopPurchaseTest, TooSmallBalanceShowsTheNeededAmount) {
    Mint(playerAddress, Zvq, "150");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    EXPECT_EQ(Hint(), "You need at least 200 ZVQ incl Fee to buy this item!");
    EXPECT_EQ(PrefInt("zorvekZVQ"), 150);
    EXPECT_EQ(AppliedFrom(playerAddress), 0u);
    EXPECT_FALSE(HasPending());
}

TEST_F(ShopPurchaseTest, NoBalanceAnswerShowsTheOopsMessage) {
    Mint(playerAddress, Zvq, "200");
    // Wrong credentials: the game server answers "99".
    Game::Logic::Online::OnlinePrefs::SetText(Game::Logic::Online::OnlinePrefs::Password, "wrong");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    EXPECT_EQ(Hint(), "Oops... Something went wrong!\nTake a screenshot and send it to us via Telegram");
    EXPECT_EQ(AppliedFrom(playerAddress), 0u);
}

// A balance that cannot be read keeps the last known one (never 0 as if the wallet were empty) and says so;
// the next read, when the server answers again, brings the balances up to date.
TEST_F(ShopPurchaseTest, AFailedBalanceReadKeepsTheLastBalancesAndSaysSo) {
    Game::Logic::Online::OnlinePrefs::SetInt(Game::Logic::Online::OnlinePrefs::ZorvekZVQ, 500);
    Game::Logic::Online::OnlinePrefs::SetInt(Game::Logic::Online::OnlinePrefs::ZorvekRUXO, 7);
    int unread = 0;
    Shop().OnBalancesUnread().Add([&] { ++unread; });
    const std::string serverUrl = settings.GameServerBaseUrl();
    UseGameServer("http://127.0.0.1:1/");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Over("tap_x2"); }));
    EXPECT_EQ(Hint(), ShopController::BalanceUnreadText);
    Shop().RefreshBalances();
    ASSERT_TRUE(StepUntil([&] { return unread == 1; }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 500);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 7);

    UseGameServer(serverUrl);
    Mint(playerAddress, Zvq, "120");
    Shop().RefreshBalances();
    ASSERT_TRUE(StepUntil([&] { return PrefInt("zorvekZVQ") == 120; }));
    EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
    EXPECT_EQ(unread, 1);
}

// Availability follows the boosts: an active boost makes its item unavailable, its end makes it available
// again within a second, and each change is reported once.
TEST_F(ShopPurchaseTest, AvailabilityFollowsTheBoostsAndIsReportedOncePerChange) {
    int updates = 0;
    Shop().OnShopUpdated().Add([&](const auto&) { ++updates; });
    StepFor(1.1);
    for (const auto& [item, state] : Shop().Items()) {
        EXPECT_TRUE(state.isAvailable) << item->Key();
    }
    const Game::Logic::Boosts::BoostItemConfig& boost = *Item("invest_x30").Boost();
    BoostsController::Instance().ActivateBoost(boost);
    StepFor(1.1);
    EXPECT_EQ(updates, 1);
    for (const auto& [item, state] : Shop().Items()) {
        EXPECT_EQ(state.isAvailable, item->Key() != "invest_x30") << item->Key();
    }
    StepFor(3.0);
    EXPECT_EQ(updates, 1);
    BoostsController::Instance().DeactivateBoost(boost);
    StepFor(1.1);
    EXPECT_EQ(updates, 2);
    for (const auto& [item, state] : Shop().Items()) {
        EXPECT_TRUE(state.isAvailable) << item->Key();
    }
}

}  // namespace
}  // namespace Brisko::Testing
