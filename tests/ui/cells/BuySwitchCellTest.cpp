/*
 * Drives a buy-or-switch list cell with a small Offer and the real Wallet. The fixture builds the
 * cell's parts by hand. A test sets the balance and the offer's flags, calls Init, then changes
 * the balance or presses the button and reads the result through State() and Looks(). Clicks come
 * back as OnBuy and OnSwitch, which change the same Offer the test holds, and the state worked out
 * from its flags decides what the next click does.
 */
#include "core/GameTestSupport.h"

#include "core/Price.h"
#include "core/Wallet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/cells/BuySwitchCell.h"

#include <string>

using namespace Brisko;
using Brisko::Game::Logic::Currencies::Currency;
using Brisko::Game::Logic::Currencies::Price;
using Brisko::Game::Logic::Currencies::Wallet;
using Engine::Decimal;
using UI::Cells::BuySwitchCellState;

namespace {

// What a list offers: a price, and whether it is owned and in use.
struct Offer {
    // Spelled in full because inside this struct the plain name Price belongs to the method below.
    Game::Logic::Currencies::Price price;
    bool bought = false;
    bool inUse = false;
    int boughtCalls = 0;
    int switchCalls = 0;
    const Game::Logic::Currencies::Price& Price() const { return price; }
};

class OfferCell : public UI::Cells::BuySwitchCell<Offer> {
protected:
    void UpdateView(Offer& item) override { GetParts().priceLabel->SetText(item.price.Amount().ToString()); }
    void UpdateState(Offer& item) override {
        // `inUse` counts only once the offer is bought: an offer not yet bought is in Buy state
        // whatever that flag says.
        SetState(!item.bought ? BuySwitchCellState::Buy
                 : item.inUse ? BuySwitchCellState::Selected
                              : BuySwitchCellState::Switch);
    }
    // Takes no coins itself, as the price has been paid by the time it is called. It leaves
    // `inUse` alone, so a bought offer goes to Switch and not straight to Selected.
    void OnBuy(Offer& item) override {
        ++item.boughtCalls;
        item.bought = true;
    }
    void OnSwitch(Offer& item) override {
        ++item.switchCalls;
        item.inUse = true;
    }
};

struct BuySwitchCellTest : Testing::GameTest {
    // Builds the parts and hands them over but leaves Init to the tests, which first set the
    // balance and flags they need.
    BuySwitchCellTest() {
        AddRunner();
        Engine::RectTransform* root = Engine::UI::CreateRect("Cell", nullptr);
        auto part = [&](const char* name) { return Engine::UI::CreateRect(name, root); };
        OfferCell::Parts parts;
        parts.title = part("Title")->GetGameObject()->AddComponent<Engine::UI::Text>();
        parts.priceLabel = part("Price")->GetGameObject()->AddComponent<Engine::UI::Text>();
        Engine::RectTransform* button = part("Button");
        button->GetGameObject()->AddComponent<Engine::UI::Image>();
        parts.button = button->GetGameObject()->AddComponent<Engine::UI::Button>();
        parts.doneMark = part("Done");
        parts.switchFace = part("Switch");
        parts.buyFace = part("Buy");
        parts.overlay = part("Overlay");
        cell = root->GetGameObject()->AddComponent<OfferCell>();
        cell->SetParts(parts);
    }
    // Reads the object's own flag, which does not depend on its parents being active.
    static bool Shown(Engine::RectTransform* rect) { return rect->GetGameObject()->ActiveSelf(); }
    // The faces, the mark and the overlay shown, and whether the button can be pressed.
    std::string Looks() {
        // The words come in a fixed order and every part is looked at, so one comparison also
        // catches a part that should be hidden. An unaffordable offer reads "buy overlay
        // disabled".
        std::string looks;
        looks += Shown(cell->GetParts().buyFace.Get()) ? "buy " : "";
        looks += Shown(cell->GetParts().switchFace.Get()) ? "switch " : "";
        looks += Shown(cell->GetParts().doneMark.Get()) ? "done " : "";
        looks += Shown(cell->GetParts().overlay.Get()) ? "overlay " : "";
        looks += cell->GetParts().button->Interactable() ? "enabled" : "disabled";
        return looks;
    }

    OfferCell* cell = nullptr;
    // Clicks change this object through the cell, so its counters can be read here directly.
    Offer offer{Price(Currency::TapCoin, "100")};
};

TEST_F(BuySwitchCellTest, EachStateShowsItsFaceAndSetsTheButton) {
    struct Case {
        bool bought;
        bool inUse;
        int coins;
        BuySwitchCellState state;
        const char* looks;
    };
    // The price is 100, so the second case shows that having exactly the price is enough. The last
    // two show that the balance plays no part once the offer is bought: 0 coins leave Switch
    // enabled, 500 leave Selected disabled.
    for (const Case& c : {Case{false, false, 0, BuySwitchCellState::Buy, "buy overlay disabled"},
                          Case{false, false, 100, BuySwitchCellState::Buy, "buy enabled"},
                          Case{true, false, 0, BuySwitchCellState::Switch, "switch enabled"},
                          Case{true, true, 500, BuySwitchCellState::Selected, "done disabled"}}) {
        // AddTapCoins adds to what the case before left, so the balance is cleared first.
        Wallet::EraseTapCoins();
        Wallet::AddTapCoins(Decimal(c.coins));
        offer.bought = c.bought;
        offer.inUse = c.inUse;
        // The same cell is set up again for each case, so a face or overlay left over from the
        // previous state would show in Looks().
        cell->Init(offer);
        EXPECT_EQ(cell->State(), c.state) << c.looks;
        EXPECT_EQ(Looks(), c.looks);
        EXPECT_EQ(cell->GetParts().priceLabel->GetText(), "100");
    }
}

// In Buy state the balance enables the button and hides the overlay at once; in the other states it does
// not touch the cell.
TEST_F(BuySwitchCellTest, OnlyABuyCellFollowsTheBalance) {
    cell->Init(offer);
    EXPECT_EQ(Looks(), "buy overlay disabled");
    Wallet::AddTapCoins(Decimal(100));
    EXPECT_EQ(Looks(), "buy enabled");
    // Leaves 99, one short of the price, so the cell has to go back as well as forward.
    ASSERT_TRUE(Wallet::TryWithdraw(Price(Currency::TapCoin, "1")));
    EXPECT_EQ(Looks(), "buy overlay disabled");

    offer.bought = true;
    // The flags are plain data and setting them tells the cell nothing; Init makes it read them
    // again.
    cell->Init(offer);
    EXPECT_EQ(Looks(), "switch enabled");
    Wallet::EraseTapCoins();
    Wallet::AddTapCoins(Decimal(3));
    EXPECT_EQ(Looks(), "switch enabled");
    offer.inUse = true;
    cell->Init(offer);
    Wallet::AddTapCoins(Decimal(1000));
    EXPECT_EQ(Looks(), "done disabled");
}

// A buy click pays first, then buys and re-evaluates; one that cannot be paid changes nothing. A switch
// click switches and re-evaluates.
TEST_F(BuySwitchCellTest, ClicksBuyThenSwitch) {
    cell->Init(offer);
    // One coin short of the price.
    Wallet::AddTapCoins(Decimal(99));
    cell->GetParts().button->Press();
    EXPECT_EQ(offer.boughtCalls, 0);
    EXPECT_EQ(Wallet::TapCoins(), Decimal(99));
    EXPECT_EQ(cell->State(), BuySwitchCellState::Buy);

    // 99 + 11 = 110, and the purchase leaves 10. A second payment could not go unnoticed in the
    // checks below.
    Wallet::AddTapCoins(Decimal(11));
    cell->GetParts().button->Press();
    EXPECT_EQ(offer.boughtCalls, 1);
    EXPECT_EQ(Wallet::TapCoins(), Decimal(10));
    EXPECT_EQ(cell->State(), BuySwitchCellState::Switch);

    // The same button now switches, because the purchase moved the cell to Switch state. Nothing
    // is paid for it.
    cell->GetParts().button->Press();
    EXPECT_EQ(offer.boughtCalls, 1);
    EXPECT_EQ(offer.switchCalls, 1);
    EXPECT_EQ(Wallet::TapCoins(), Decimal(10));
    EXPECT_EQ(cell->State(), BuySwitchCellState::Selected);
    // A selected cell has nothing left to do, so the press must not count as another switch.
    cell->GetParts().button->Press();
    EXPECT_EQ(offer.switchCalls, 1);
}

// A destroyed cell no longer listens to the balance or its button.
TEST_F(BuySwitchCellTest, ADestroyedCellLetsGo) {
    // Taken before Init, so the test measures only what this cell adds, whoever else listens.
    const size_t listeners = Wallet::OnTapCoinsAmountUpdated().Count();
    cell->Init(offer);
    EXPECT_EQ(Wallet::OnTapCoinsAmountUpdated().Count(), listeners + 1);
    Engine::GameObject::Destroy(cell->GetGameObject());
    // A step of zero length lets the destruction take effect without letting time pass.
    runtime->Step(0.0);
    EXPECT_EQ(Wallet::OnTapCoinsAmountUpdated().Count(), listeners);
    // Raises the balance event once more with the cell gone; a listener left behind would be
    // called on a destroyed object.
    Wallet::AddTapCoins(Decimal(100));
}

}  // namespace
