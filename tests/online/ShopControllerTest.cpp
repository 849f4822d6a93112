#include "online/ShopTestBench.h"

#include "core/DataStorage.h"
#include "economy/BoostsController.h"
#include "engine/runtime/Time.h"
#include "localnet/LocalnetAdmin.h"
#include "online/OnlinePrefs.h"
#include "online/PendingPurchase.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Boosts::BoostsController;
using Game::Logic::Shop::PendingPurchase;

constexpr const char* Checking = "Please wait, your transaction is being checked!";
constexpr const char* Success = "The transaction was successful!";
constexpr const char* Failed =
    "The transaction has failed! Please check your last transaction to find out the reason!";

using ShopPurchaseTest = ShopTestBench;

// The worked example: a boost priced 200 ZVQ, from minted tokens to the applied boost. The node builds both
// transfers, checks their signatures and nonces and charges its 34 ZVQ fee in the transferred token.
TEST_F(ShopPurchaseTest, BoostPricedTwoHundredZvqIsPaidConfirmedSharedAndApplied) {
    Mint(playerAddress, Zvq, "200");
    const std::string owner = settings.Shop().toAddressOwner;
    const std::string shop = settings.Shop().toAddress;
    const std::int64_t shopBefore = Units(shop, Zvq);
    int updates = 0;
    Shop().OnShopUpdated().Add([&](const auto&) { ++updates; });
    std::vector<std::string> hints;
    Shop().OnHintChanged().Add([&](const std::string& text) { hints.push_back(text); });
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    EXPECT_EQ(Hint(), "Pls wait....!");

    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && !Shop().IsPurchaseRunning(); }));
    EXPECT_TRUE(StepUntil([&] { return Units(owner, Zvq) == 32 * ZvqUnit; }));
    EXPECT_EQ(hints, (std::vector<std::string>{"Pls wait....!", Checking, Success}));
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(Item("tap_x2").Boost()->BoostType()));

    // The player paid 166 and the fee; the shop account forwarded (200 - 68) / 2 = 66: 32 and the fee.
    EXPECT_EQ(Units(playerAddress, Zvq), 0);
    const std::int64_t shopReceived = shop == shopAccountAddress ? (166 - 66) * ZvqUnit : 166 * ZvqUnit;
    EXPECT_EQ(Units(shop, Zvq) - shopBefore, shopReceived);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "OWNER INCOME: 66"));
    std::vector<std::string> messages;
    for (const auto& record : server->Admin().Transactions()) {
        EXPECT_EQ(record.status, "applied") << record.reason;
        messages.push_back(record.tx.message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Corvalo Brisko Shop: 166 ZVQ-2U7V",
                                                  "Corvalo Brisko Shop income: 32 ZVQ-2U7V"}));

    // The bought boost makes its item unavailable, reported once; nothing is left pending, and the boost is
    // in the store for the next run.
    EXPECT_FALSE(Shop().Items()[0].second.isAvailable);
    StepFor(3.0);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(HasPending());
    RestartGame();
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(Item("tap_x2").Boost()->BoostType()));
}

// 100 RUXO for the pet: 76 RUXO to the shop, and an owner's share of (100 - 48) / 2 = 26, sent as 2 RUXO.
TEST_F(ShopPurchaseTest, PetIsPaidInRuxo) {
    Mint(playerAddress, Ruxo, "100");
    const std::string owner = settings.Shop().toAddressOwner;
    ASSERT_TRUE(Shop().Buy(Item("pet")));
    ASSERT_TRUE(StepUntil([&] { return ActiveBoosts("pet") == 1 && Units(owner, Ruxo) == 2 * RuxoUnit; }));
    EXPECT_EQ(Units(playerAddress, Ruxo), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "OWNER INCOME: 26"));
    std::vector<std::string> messages;
    for (const auto& record : server->Admin().Transactions()) {
        messages.push_back(record.tx.message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Corvalo Brisko Shop: 76 RUXO-3EX7",
                                                  "Corvalo Brisko Shop income: 2 RUXO-3EX7"}));
}

TEST_F(ShopPurchaseTest, PendingTwiceThenSuccessAppliesTheBoostOnce) {
    Mint(playerAddress, Zvq, "200");
    server->Admin().SetForcedPending(2);
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Hint() == Checking; }));
    const double checkingFrom = Engine::Time::Now();
    EXPECT_TRUE(HasPending());
    ASSERT_TRUE(StepUntil([&] { return Hint() == Success; }));
    // Two "pending" answers, each followed by another question 2 seconds later.
    EXPECT_GE(Engine::Time::Now() - checkingFrom, 4.0);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);
    // The boost follows the owner's share after 2 seconds.
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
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
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_EQ(Hint(), Failed);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);
    EXPECT_FALSE(HasPending());
    EXPECT_FALSE(log.ContainsText("OWNER INCOME"));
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
    EXPECT_TRUE(StepUntil([&] { return ActiveBoosts("tap_x2") == 1 && !Shop().IsPurchaseRunning(); }));
    EXPECT_TRUE(log.ContainsText("Unable to pay: the broadcast got no usable answer"));
    EXPECT_EQ(Hint(), Success);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
    EXPECT_FALSE(HasPending());
    proxy.stop();
    serving.join();
}

// Without the chain API the account cannot be synchronised: the payment goes on with nonce 0, which the node
// refuses after an earlier purchase. Nothing is paid, nothing is kept, and the message stays "Pls wait....!".
TEST_F(ShopPurchaseTest, PaymentRefusedByTheNodeEndsThePurchase) {
    Mint(playerAddress, Zvq, "600");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    ASSERT_EQ(AppliedFrom(playerAddress), 1u);

    zorveksdk::provider::NetworkSettings chain = settings.Chain();
    zorveksdk::provider::NetworkEndpoints endpoints = *chain.Find(zorveksdk::provider::Network::MainNet);
    endpoints.Api = "http://127.0.0.1:1";
    chain.Set(zorveksdk::provider::Network::MainNet, endpoints);
    settings.SetChain(chain);
    Game::Logic::Online::OnlineSettings::SetCurrent(settings);
    ASSERT_TRUE(Shop().Buy(Item("tap_x30")));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_TRUE(log.ContainsText("Unable to synchronise the account"));
    EXPECT_TRUE(log.ContainsText("Unable to pay: "));
    EXPECT_EQ(Hint(), "Pls wait....!");
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
    EXPECT_EQ(Units(playerAddress, Zvq), 400 * ZvqUnit);
    EXPECT_EQ(ActiveBoosts("tap_x30"), 0u);
    EXPECT_FALSE(HasPending());
}

// A second tap while the purchase runs starts no second payment, and neither does a tap while a resumed
// purchase is being confirmed.
TEST_F(ShopPurchaseTest, SecondTapDuringAPurchaseStartsNoSecondPayment) {
    Mint(playerAddress, Zvq, "400");
    server->Admin().SetForcedPending(1);
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    EXPECT_FALSE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return Hint() == Checking; }));
    EXPECT_FALSE(Shop().Buy(Item("tap_x30")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to start a purchase while another one runs"));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
    EXPECT_EQ(Units(playerAddress, Zvq), 200 * ZvqUnit);
    EXPECT_EQ(ActiveBoosts("tap_x2"), 1u);
    EXPECT_EQ(ActiveBoosts("tap_x30"), 0u);
}

// The app stops after the payment went out; the next start finishes the purchase exactly once, whether it
// stopped while the confirmation was asked or after it, while the owner's share was on its way.
struct StopCase {
    const char* name;
    PendingPurchase::Stage stopAt;
};
// Test names print the case name, not the bytes of the case.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopResumeTest : public ShopTestBench, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ShopResumeTest, PurchaseStoppedAfterBroadcastIsResumedAtTheNextStartAndAppliedOnce) {
    Mint(playerAddress, Zvq, "200");
    const std::string owner = settings.Shop().toAddressOwner;
    server->Admin().SetForcedPending(GetParam().stopAt == PendingPurchase::Stage::Broadcast ? 1000 : 0);
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] {
        std::optional<PendingPurchase> pending = PendingPurchase::Load();
        return pending && pending->stage == GetParam().stopAt && AppliedFrom(playerAddress) == 1;
    }));
    const std::string hash = PendingPurchase::Load()->hash;
    if (GetParam().stopAt == PendingPurchase::Stage::Confirmed) {
        // Let the owner's share go out before the app stops.
        ASSERT_TRUE(StepUntil([&] { return Units(owner, Zvq) == 32 * ZvqUnit; }));
    }
    EXPECT_EQ(ActiveBoosts("tap_x2"), 0u);

    server->Admin().SetForcedPending(0);
    RestartGame();
    EXPECT_TRUE(log.ContainsText("Resuming the purchase of tap_x2 (" + hash + ")"));
    if (GetParam().stopAt == PendingPurchase::Stage::Broadcast) {
        // The resumed confirmation is a running purchase too.
        EXPECT_TRUE(Shop().IsPurchaseRunning());
        EXPECT_FALSE(Shop().Buy(Item("tap_x30")));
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

// The balance check before any payment: what the game server's answer leads to.
TEST_F(ShopPurchaseTest, TooSmallBalanceShowsTheNeededAmount) {
    Mint(playerAddress, Zvq, "150");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_EQ(Hint(), "You need at least 200 ZVQ incl Fee to buy this item!");
    EXPECT_EQ(AppliedFrom(playerAddress), 0u);
    EXPECT_FALSE(HasPending());
}

TEST_F(ShopPurchaseTest, NoBalanceAnswerShowsTheOopsMessage) {
    Mint(playerAddress, Zvq, "200");
    // Wrong credentials: the game server answers "99".
    Game::Logic::Online::OnlinePrefs::SetText(Game::Logic::Online::OnlinePrefs::Password, "wrong");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_EQ(Hint(), "Oops... Something went wrong!\nTake a screenshot and send it to us via Telegram");
    EXPECT_EQ(AppliedFrom(playerAddress), 0u);
}

TEST_F(ShopPurchaseTest, UnreachableServerZeroesTheStoredBalances) {
    Game::Logic::Online::OnlinePrefs::SetInt(Game::Logic::Online::OnlinePrefs::ZorvekZVQ, 500);
    Game::Logic::Online::OnlinePrefs::SetInt(Game::Logic::Online::OnlinePrefs::ZorvekRUXO, 7);
    UseGameServer("http://127.0.0.1:1/");
    ASSERT_TRUE(Shop().Buy(Item("tap_x2")));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsPurchaseRunning(); }));
    EXPECT_EQ(PrefInt("zorvekZVQ"), 0);
    EXPECT_EQ(PrefInt("zorvekRUXO"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Start---------------------7"));
    EXPECT_EQ(Hint(), "Pls wait....!");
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
