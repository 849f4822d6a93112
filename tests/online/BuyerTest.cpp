/*
 * Runs the Buyer component's whole payment against a local test server, from StartBuy or loadCurr
 * to the complete event, the hint text and the owner's share. The fixture funds the shop account,
 * CreateBuyer wires and starts a component, and each test then steps frames until a condition on
 * the event counter, the applied transactions or the stored preferences holds. The counter, the
 * server and the preferences are shared state that outlives a single Buyer, which is what the
 * restart test relies on.
 */
#include "online/ShopTestBench.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localnet/LocalnetAdmin.h"
#include "online/Buyer.h"
#include "online/PendingPurchase.h"

#include <gtest/gtest.h>

namespace Brisko::Testing {
namespace {

using Engine::LogLevel;
using Game::Logic::Shop::PendingPurchase;

// A Buyer component with its two buttons and hint text, over the test server confirming payments to Buyer's
// receiving address. The deployment has the game send the owner's share (the server pays only the shop's);
// the shop account holds what the share and its fee need.
class BuyerTest : public ShopTestBench {
protected:
    explicit BuyerTest(ShareBy share = ShareBy::Game) : ShopTestBench(Receiver::Buyer, share) {
        Mint(shopAccountAddress, Zvq, "1000");
    }

    // Builds the object inactive so that the price, buttons and hint are in place before the
    // component first becomes active. The one frame stepped afterwards lets it start.
    Velmo::Buyer* CreateBuyer(int price) {
        Engine::GameObject* object = Engine::GameObject::Create<Engine::RectTransform>("Buyer");
        object->SetActive(false);
        auto* buyer = object->AddComponent<Velmo::Buyer>();
        buyer->price = price;
        buyer->btnBuy1 = Engine::GameObject::Create<Engine::RectTransform>("Buy1", object->GetTransform())
                             ->AddComponent<Engine::UI::Button>();
        buyer->btnBuy2 = Engine::GameObject::Create<Engine::RectTransform>("Buy2", object->GetTransform())
                             ->AddComponent<Engine::UI::Button>();
        buyer->txtHint = Engine::GameObject::Create<Engine::RectTransform>("Hint", object->GetTransform())
                             ->AddComponent<Engine::UI::Text>();
        // Starts the button disabled, so that a test finding it usable after creation knows the
        // component enabled it.
        buyer->btnBuy1->SetInteractable(false);
        // Counts completions rather than setting a flag, so that a payment completed twice shows
        // as 2.
        buyer->CompleteEvent.Add([this] { ++completed; });
        object->SetActive(true);
        runtime->Step(FrameSeconds);
        return buyer;
    }

    // Returns the messages of applied transactions only, in the order the server lists them. The
    // list is read afresh on each call, so it can be polled inside StepUntil.
    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const auto& record : server->Admin().Transactions()) {
            if (record.status == "applied") {
                messages.push_back(record.tx.message);
            }
        }
        return messages;
    }

    int completed = 0;
};

// One price with the payment messages expected for it and the owner's share in the token's
// smallest units, 100000000 to one ZVQ. For 400 the shop message names 400 - 34 = 366 and the
// owner gets (400 - 68) / 2 = 166, so 16600000000 units. The odd price 401 gives 166.5, which
// shows that the half is not rounded away.
struct PriceCase {
    int price;
    std::vector<std::string> messages;
    std::int64_t ownerUnits;
};
// Test names print the case, not its bytes.
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << "price " << c.price;
}

class BuyerPriceTest : public BuyerTest, public ::testing::WithParamInterface<PriceCase> {};

// Above 398 ZVQ the owner gets (price - 68) / 2; at 398 nothing.
TEST_P(BuyerPriceTest, ConfirmedPaymentRaisesCompleteAndSharesAbove398) {
    const PriceCase& c = GetParam();
    // Mints exactly the price, so the zero balance checked at the end proves that the whole price
    // left the player, including the 34 that the shop message does not name.
    Mint(playerAddress, Zvq, std::to_string(c.price));
    Velmo::Buyer* buyer = CreateBuyer(c.price);
    EXPECT_EQ(Velmo::Buyer::instance(), buyer);
    EXPECT_TRUE(buyer->btnBuy1->Interactable());
    buyer->StartBuy();
    EXPECT_FALSE(buyer->btnBuy1->Interactable());
    EXPECT_FALSE(buyer->btnBuy2->Interactable());
    EXPECT_EQ(buyer->txtHint->GetText(), "One moment....");
    ASSERT_TRUE(StepUntil([&] { return completed == 1; }));
    EXPECT_EQ(buyer->txtHint->GetText(), "The transaction was successful!");
    const std::string owner = settings.Buyer().toAddressOwner;
    // The complete event can come before the owner's share is applied, so the list is polled until
    // it has the expected length. At 398 the single shop payment is enough.
    ASSERT_TRUE(StepUntil([&] { return Messages().size() == c.messages.size(); }));
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(Units(owner, Zvq), c.ownerUnits);
    EXPECT_EQ(Units(playerAddress, Zvq), 0);
    EXPECT_EQ(log.ContainsText("OWNER INCOME"), c.ownerUnits > 0);
    // The buttons come back only when the component starts anew.
    EXPECT_FALSE(buyer->btnBuy1->Interactable());
    // Nothing of the payment may stay stored, since a record left behind would be picked up at the
    // next start.
    EXPECT_FALSE(HasPending());
    EXPECT_FALSE(Store().HasKey(PendingPurchase::BuyerPrefKey));
}

INSTANTIATE_TEST_SUITE_P(
    Prices, BuyerPriceTest,
    ::testing::Values(
        PriceCase{398, {"Corvalo Match Shop: 364 ZVQ-2U7V"}, 0},
        PriceCase{400, {"Corvalo Match Shop: 366 ZVQ-2U7V", "Corvalo Match Shop: 166 ZVQ-2U7V"}, 16600000000},
        PriceCase{
            401, {"Corvalo Match Shop: 367 ZVQ-2U7V", "Corvalo Match Shop: 166.5 ZVQ-2U7V"}, 16650000000}),
    [](const auto& param) { return "Price" + std::to_string(param.param.price); });

// The balance is one ZVQ short of the price. No complete event follows a refusal, so the test
// waits for IsPaying to turn false instead.
TEST_F(BuyerTest, TooSmallABalanceIsRefused) {
    Velmo::Buyer* buyer = CreateBuyer(400);
    Mint(playerAddress, Zvq, "399");
    buyer->StartBuy();
    ASSERT_TRUE(StepUntil([&] { return !buyer->IsPaying(); }));
    EXPECT_EQ(buyer->txtHint->GetText(), "You need at least 400 ZVQ incl Fee to buy this item!");
    EXPECT_EQ(Messages().size(), 0u);
    EXPECT_EQ(completed, 0);
}

// The round marker is compared with the one this device acted on last: the first one seen is taken as it
// is, a new one says that a new round began and is kept, so the next try pays.
TEST_F(BuyerTest, TheRoundMarkerIsComparedWithTheOneActedOn) {
    Velmo::Buyer* buyer = CreateBuyer(400);
    Mint(playerAddress, Zvq, "800");
    struct Step {
        std::int64_t marker;
        bool pays;
    };
    // Marker 3 is the first one seen and pays, 4 is new and refuses, and 4 again pays, so the
    // completed count goes 1, 1, 2. The 800 ZVQ minted cover exactly those two payments.
    const std::vector<Step> steps = {{3, true}, {4, false}, {4, true}};
    int paid = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("marker " + std::to_string(step.marker));
        ASSERT_TRUE(server->Admin().SetRoundMarker(step.marker).ok);
        buyer->loadCurr();
        ASSERT_TRUE(StepUntil([&] { return !buyer->IsPaying(); }));
        paid += step.pays ? 1 : 0;
        EXPECT_EQ(completed, paid);
        if (!step.pays) {
            EXPECT_EQ(buyer->txtHint->GetText(), "A new round has started, please restart the game!");
        }
        // The marker is stored on a refusal too. Without that, the third step would be refused
        // like the second.
        EXPECT_EQ(PrefInt("reset"), step.marker);
    }
    EXPECT_EQ(AppliedFrom(playerAddress), 2u);
}

// Where the game server pays the owner's share (by its own rule), the game sends none of its own.
class BuyerServerShareTest : public BuyerTest {
protected:
    BuyerServerShareTest() : BuyerTest(ShareBy::Server) {}
};

TEST_F(BuyerServerShareTest, TheGameSendsNoShare) {
    Mint(playerAddress, Zvq, "400");
    Velmo::Buyer* buyer = CreateBuyer(400);
    buyer->StartBuy();
    ASSERT_TRUE(StepUntil([&] { return completed == 1; }));
    // Gives a share sent by the game time to arrive before its absence is checked.
    StepFor(3.0);
    EXPECT_EQ(Messages().front(), "Corvalo Match Shop: 366 ZVQ-2U7V");
    // Only the game's own share text is ruled out, so other messages may follow the payment.
    for (const std::string& message : Messages()) {
        EXPECT_EQ(message.find("Corvalo Match Shop: 166"), std::string::npos) << message;
    }
    EXPECT_FALSE(log.ContainsText("OWNER INCOME"));
}

// The player can afford two payments, so a single one proves that the running payment blocked the
// second start and not a lack of funds.
TEST_F(BuyerTest, SecondStartWhileAPaymentRunsPaysOnce) {
    Mint(playerAddress, Zvq, "800");
    Velmo::Buyer* buyer = CreateBuyer(400);
    buyer->StartBuy();
    buyer->loadCurr();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to start a payment while another one runs"));
    ASSERT_TRUE(StepUntil([&] { return completed == 1; }));
    StepFor(3.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
}

// The payment is applied on the server but held unconfirmed when the game restarts. The next start
// must finish it from the stored record, raising the event and sending the owner's share without
// paying again. A second restart then proves that the record was used up.
TEST_F(BuyerTest, PaymentStoppedDuringConfirmationCompletesAtTheNextStart) {
    Mint(playerAddress, Zvq, "400");
    server->Admin().SetForcedPending(1000);
    Velmo::Buyer* buyer = CreateBuyer(400);
    buyer->StartBuy();
    // Both conditions matter: the record must be stored for the next start to find, and the
    // payment must already be applied so that only its confirmation is outstanding.
    ASSERT_TRUE(StepUntil(
        [&] { return Store().HasKey(PendingPurchase::BuyerPrefKey) && AppliedFrom(playerAddress) == 1; }));
    // Lifted just before the restart, so that the confirmation is left to the new component.
    server->Admin().SetForcedPending(0);
    Restart();
    completed = 0;
    CreateBuyer(400);
    ASSERT_TRUE(StepUntil([&] { return completed == 1; }));
    EXPECT_TRUE(StepUntil([&] { return Units(settings.Buyer().toAddressOwner, Zvq) == 166 * ZvqUnit; }));
    Restart();
    completed = 0;
    CreateBuyer(400);
    StepFor(3.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(AppliedFrom(playerAddress), 1u);
}

}  // namespace
}  // namespace Brisko::Testing
