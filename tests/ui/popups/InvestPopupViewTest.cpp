/*
 * Boots the whole game without a display, opens the invest popup through the game screen's button
 * and compares its rows with the loaded configuration, the wallet and PassiveEarningController.
 * Rows() puts the popup's rows in configuration order, so a row and its investment share an index.
 * Coins are added straight to the wallet, but the rows notice a new balance only at a check about
 * once a second, so the tests let a little more than a second pass before they rely on a button or
 * the best-value tag.
 */
#include "economy/EconomyTestSupport.h"

#include "core/Helpers.h"
#include "core/Wallet.h"
#include "economy/InvestmentItem.h"
#include "economy/PassiveEarningController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "ui/popups/InvestItemView.h"
#include "ui/popups/InvestPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Wallet;
using Engine::Decimal;
using PassiveEarning::InvestmentItem;
using PassiveEarning::PassiveEarningController;
using UI::Popups::InvestItemView;
using UI::Popups::InvestPopupView;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

namespace {

// The invest popup on the whole game booted headless, opened from the game screen's button.
struct InvestPopupViewTest : Testing::EconomyTest {
    // Sets the data folder and asks for the interface before the game starts; each test calls
    // Boot() itself, so it can still pass a changed configuration.
    InvestPopupViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    UI::Screens::GameScreenView* GameScreen() {
        // Null if no screen is registered there or it is of another type.
        return dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
    }
    InvestPopupView* Popup() {
        return dynamic_cast<InvestPopupView*>(Popups::Instance().RegisteredPopup(UI::Views::Popup::Invest));
    }
    // Enters the game and opens the popup; its rows are built on the frame after.
    InvestPopupView* Open() {
        // Goes to the game screen only if it is not shown yet, so Open() can be called again after
        // the popup was closed. The second of running time lets the screen finish appearing before
        // its button is pressed.
        if (!GameScreen()->IsVisible()) {
            UI::Views::UIMediator::Instance()->ShowGameScreen();
            Run(1);
        }
        GameScreen()->InvestButton()->Press();
        Frame();
        return Popup();
    }
    // The rows in the configuration's order.
    std::vector<InvestItemView*> Rows() {
        std::vector<InvestItemView*> rows;
        for (const auto& item : Config().PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
            // Rows are looked up by the address of the configuration's item. One without a row
            // gets null in its place, which keeps the later indexes right; callers check for it.
            auto it = Popup()->Items().find(item.get());
            rows.push_back(it != Popup()->Items().end() ? it->second : nullptr);
        }
        return rows;
    }
    static std::string Text(Engine::UI::Text* label) {
        // A missing label turns into a text no row shows, so the comparison fails with a readable
        // message instead of a crash.
        return label != nullptr ? label->GetText() : "<none>";
    }
    static bool Shown(Engine::Component* component) {
        // A missing component counts as not shown.
        return component != nullptr && component->GetGameObject()->ActiveSelf();
    }
    static std::string Formatted(float value) {
        return Utils::Helpers::FormatRate(Decimal::FromFloat(value));
    }
};

TEST_F(InvestPopupViewTest, OpeningListsEveryInvestmentInOrderWithItsNextLevel) {
    Boot();
    InvestPopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible());
    const auto& items = Config().PassiveEarningSettings().InvestmentsConfig().ItemsData();
    // Stops here if the counts differ, before the rows are compared one by one.
    ASSERT_EQ(popup->Items().size(), items.size());
    const std::vector<InvestItemView*> rows = Rows();
    for (size_t i = 0; i < items.size(); ++i) {
        const InvestmentItem& item = *items[i];
        InvestItemView* row = rows[i];
        ASSERT_NE(row, nullptr) << item.title;
        // Rows stack in the configuration's order.
        EXPECT_EQ(row->GetGameObject()->GetTransform()->GetSiblingIndex(), static_cast<int>(i)) << item.title;
        EXPECT_EQ(Text(row->GetParts().nameLabel.Get()), item.title);
        // The whole of the investment's own picture.
        const auto texture = Engine::UI::Sprites::Get(item.image);
        ASSERT_NE(texture, nullptr) << item.image;
        const Engine::UI::Sprite& picture = row->GetParts().investImage->Picture();
        EXPECT_EQ(picture.texture, texture) << item.title;
        // The rectangle spans the whole texture, so the picture is not a part cut out of a larger
        // one.
        EXPECT_EQ(picture.rect, Engine::Rect(0, 0, static_cast<float>(texture->Width()),
                                             static_cast<float>(texture->Height())));
        EXPECT_EQ(Text(row->GetParts().sliderProgressLabel.Get()),
                  "0/" + std::to_string(item.investmentLevels.size()));
        // One slider unit is one level, and the player cannot drag it: it only displays progress.
        EXPECT_EQ(row->GetParts().slider->MaxValue(), static_cast<float>(item.investmentLevels.size()));
        EXPECT_EQ(row->GetParts().slider->Value(), 0.0f);
        EXPECT_FALSE(row->GetParts().slider->Interactable());
        // With nothing bought, the level on offer is the one at index 0, for the cost as well as
        // for the next income.
        EXPECT_EQ(Text(row->GetParts().costLabel.Get()),
                  Utils::Helpers::FormatAmount(item.investmentLevels[0].price.Amount()));
        // No income is written without a plus sign; a positive rate has one, as in "+0.1/s".
        EXPECT_EQ(Text(row->GetParts().currentIncomeLabel.Get()), "0/s");
        EXPECT_TRUE(row->GetParts().nextIncomeContainer->ActiveSelf());
        EXPECT_EQ(Text(row->GetParts().nextIncomeLabel.Get()),
                  Formatted(item.investmentLevels[0].tapCoinsPerSecond))
            << item.title;
        EXPECT_TRUE(Shown(row->GetParts().buyButton.Get()));
        EXPECT_FALSE(Shown(row->GetParts().doneImage.Get()));
        EXPECT_FALSE(row->GetParts().buyButton->Interactable()) << "a fresh game cannot pay " << item.title;
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// Buying takes the price and shows the new level; the rows stay when the popup closes and opens again.
TEST_F(InvestPopupViewTest, BuyingTheNextLevelUpdatesTheRow) {
    Boot();
    InvestPopupView* popup = Open();
    // The first investment in the configuration; its first level costs 100, as the balance going
    // from 150 to 50 shows.
    InvestItemView* row = Rows().front();
    const InvestmentItem& item = *row->InvestmentItem();
    Wallet::AddTapCoins(Decimal(150));
    EXPECT_FALSE(row->GetParts().buyButton->Interactable());  // seen at the next check, within a second
    // Just over a second, so at least one check of the balance falls within it.
    Run(1.05);
    ASSERT_TRUE(row->GetParts().buyButton->Interactable());
    row->GetParts().buyButton->Press();
    EXPECT_EQ(Wallet::TapCoins(), Decimal(50));
    // The level is the number of levels bought. At level 1, index 0 is therefore the current level
    // and index 1 the next one.
    EXPECT_EQ(PassiveEarningController::Instance().GetCurrentLevel(item), 1);
    EXPECT_EQ(Text(row->GetParts().sliderProgressLabel.Get()),
              "1/" + std::to_string(item.investmentLevels.size()));
    EXPECT_EQ(row->GetParts().slider->Value(), 1.0f);
    EXPECT_EQ(Text(row->GetParts().currentIncomeLabel.Get()),
              Formatted(item.investmentLevels[0].tapCoinsPerSecond));
    EXPECT_EQ(Text(row->GetParts().nextIncomeLabel.Get()),
              Formatted(item.investmentLevels[1].tapCoinsPerSecond));
    EXPECT_EQ(Text(row->GetParts().costLabel.Get()),
              Utils::Helpers::FormatAmount(item.investmentLevels[1].price.Amount()));
    EXPECT_FALSE(row->GetParts().buyButton->Interactable());  // 50 left, the next level costs more

    Popups::Instance().ClosePopup(UI::Views::Popup::Invest);
    Run(1);
    EXPECT_FALSE(popup->IsVisible());
    Open();
    // The same row object as before: opening again reuses the rows, and the unchanged count shows
    // that none were added twice.
    EXPECT_EQ(Rows().front(), row);
    EXPECT_EQ(popup->Items().size(),
              Config().PassiveEarningSettings().InvestmentsConfig().ItemsData().size());
}

// The last level bought: the done mark instead of the button, no next income, and the cost "0".
TEST_F(InvestPopupViewTest, AnInvestmentAtItsLastLevelShowsDone) {
    // A single investment with two levels and no matching picture, so two purchases reach the end
    // and the amounts are known: 10 for 0.1 a second, then 20 for 2.5.
    Boot(Testing::PatchedConfig({{"config/investments.json", R"({"itemsData": [
        {"key": "kiosk", "title": "Kiosk", "image": "no_such_picture", "investmentLevels": [
            {"price": {"currency": "TapCoin", "amount": "10"}, "tapCoinsPerSecond": 0.1},
            {"price": {"currency": "TapCoin", "amount": "20"}, "tapCoinsPerSecond": 2.5}]}]})"}}));
    Open();
    ASSERT_EQ(Rows().size(), 1u);
    InvestItemView* row = Rows().front();
    ASSERT_NE(row, nullptr);
    // A picture the game does not have keeps the row's own.
    EXPECT_EQ(row->GetParts().investImage->Picture().texture, nullptr);
    // The row has no texture of the investment's own, but its sprite name is still set.
    EXPECT_FALSE(row->GetParts().investImage->Sprite().empty());
    EXPECT_EQ(Text(row->GetParts().nextIncomeLabel.Get()), "+0.1/s");
    // Exactly the price of both levels, 10 + 20.
    Wallet::AddTapCoins(Decimal(30));
    Run(1.05);
    row->GetParts().buyButton->Press();
    EXPECT_EQ(Text(row->GetParts().currentIncomeLabel.Get()), "+0.1/s");
    // The next income is the whole rate at that level, not the gain of 2.4 over the current one.
    EXPECT_EQ(Text(row->GetParts().nextIncomeLabel.Get()), "+2.5/s");
    Run(1.05);
    // The first level earns coins while time runs, so the balance is no longer a round number. The
    // price is checked as the difference across the press, with no time passing in between.
    const Decimal beforeLast = Wallet::TapCoins();
    row->GetParts().buyButton->Press();
    EXPECT_EQ(beforeLast - Wallet::TapCoins(), Decimal(20));
    EXPECT_EQ(Text(row->GetParts().sliderProgressLabel.Get()), "2/2");
    EXPECT_EQ(Text(row->GetParts().currentIncomeLabel.Get()), "+2.5/s");
    EXPECT_EQ(Text(row->GetParts().costLabel.Get()), "0");
    EXPECT_TRUE(Shown(row->GetParts().doneImage.Get()));
    // The mark takes the button's place, so just one of the two is shown.
    EXPECT_FALSE(Shown(row->GetParts().buyButton.Get()));
    EXPECT_FALSE(row->GetParts().nextIncomeContainer->ActiveSelf());
}

}  // namespace

// The row whose next level pays its price back soonest (price / added coins per second) carries the tag,
// and only that row; after buying it the tag moves to the next best buy within a second.
TEST_F(InvestPopupViewTest, TheBestValueTagMarksTheFastestPayback) {
    Boot();
    // Enough money that price never decides which row can be bought in the three rounds.
    Wallet::AddTapCoins(Decimal(1000000000));
    Open();
    auto& passive = PassiveEarningController::Instance();
    const auto& items = Config().PassiveEarningSettings().InvestmentsConfig().ItemsData();
    for (int round = 0; round < 3; ++round) {
        Run(1.1);
        // The number of items stands for "none found yet"; it is also what makes the first
        // candidate win, before `fastest` holds a real value.
        size_t expected = items.size();
        Decimal fastest;
        for (size_t i = 0; i < items.size(); ++i) {
            Currencies::Price price;
            // False when there is no next level, so a finished investment cannot carry the tag.
            if (!passive.TryGetNextLevelPrice(*items[i], price)) {
                continue;
            }
            // Both rates are turned into decimals before subtracting, which keeps float error out
            // of the difference. The division below needs a next level that earns more than the
            // current one.
            const Decimal added = Decimal::FromFloat(passive.GetNextEraningSpeed(*items[i])) -
                                  Decimal::FromFloat(passive.GetEarningSpeed(*items[i]));
            // Seconds until the level has earned its price. For 10 coins at 0.1 a second that is
            // 100; going on from 0.1 to 2.5 for 20 coins it is 20 / 2.4, about 8.3, so a later
            // level can be the better buy.
            const Decimal payback = price.Amount() / added;
            // Only a strictly shorter time wins, so of two equal rows the earlier one is expected.
            if (expected == items.size() || payback < fastest) {
                expected = i;
                fastest = payback;
            }
        }
        // Each round needs something left to buy; otherwise `expected` would be no valid index
        // below.
        ASSERT_LT(expected, items.size());
        const std::vector<InvestItemView*> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // Looks at every row, so a second tag or one left on the old row fails as well.
            EXPECT_EQ(rows[i]->GetParts().bestValueTag->ActiveSelf(), i == expected) << round << " " << i;
        }
        // Buying the tagged row changes its next price and gain, so the following round works the
        // best buy out anew.
        rows[expected]->GetParts().buyButton->Press();
    }
}
