#include "ui/popups/ProgressPopupsTestSupport.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/LevelItem.h"
#include "economy/LevelItemType.h"
#include "economy/LevelProgressController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/ReinvestPopupView.h"
#include "ui/popups/RoomCell.h"
#include "ui/popups/RoomPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Wallet;
using Engine::Decimal;
using Levels::LevelItem;
using Levels::LevelProgressController;
using UI::Cells::BuySwitchCellState;
using UI::Popups::ReinvestPopupView;
using UI::Popups::RoomCell;
using UI::Popups::RoomPopupView;
using UI::Views::Popup;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

namespace {

// The room and reinvest popups on the whole game booted headless, opened from the game screen.
struct RoomPopupViewTest : Testing::EconomyTest {
    RoomPopupViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    void BootWithLevels(int count) {
        Boot(Testing::PatchedConfig({{"config/levels.json", Testing::LevelsJson(count)}}));
    }
    RoomPopupView* Open() {
        UI::Views::UIMediator::Instance()->ShowGameScreen();
        Run(1);
        auto* game = dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
        game->RoomButton()->Press();
        return dynamic_cast<RoomPopupView*>(Popups::Instance().RegisteredPopup(Popup::Room));
    }
    ReinvestPopupView* Reinvest() {
        return dynamic_cast<ReinvestPopupView*>(Popups::Instance().RegisteredPopup(Popup::Reinvest));
    }
    LevelProgressController& Progress() { return *LevelProgressController::Instance(); }
    // Buys and places every furnishing still missing on the current level, as the cells would.
    void FurnishCurrentLevel() {
        const std::vector<LevelItem*> list = Progress().ProgressList();
        for (LevelItem* item : list) {
            Wallet::AddTapCoins(item->Price().Amount());
            ASSERT_TRUE(Wallet::TryWithdraw(item->Price()));
            item->Buy();
            item->Switch();
        }
    }
    std::vector<LevelItem*> CellItems(RoomPopupView* popup) {
        std::vector<LevelItem*> items;
        for (RoomCell* cell : popup->Cells()) {
            items.push_back(cell->Item());
        }
        return items;
    }
    static bool Shown(Engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveSelf(); }
};

TEST_F(RoomPopupViewTest, OpeningListsTheOfferedFurnishings) {
    BootWithLevels(2);
    RoomPopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(CellItems(popup), Progress().ShowList());
    ASSERT_EQ(popup->Cells().size(), 5u);
    for (RoomCell* cell : popup->Cells()) {
        LevelItem& item = *cell->Item();
        EXPECT_EQ(cell->GetParts().title->GetText(), Levels::LevelItemTypeName(item.Type()));
        EXPECT_EQ(cell->GetParts().priceLabel->GetText(),
                  Utils::Helpers::FormatAmount(item.Price().Amount()));
        // The placed workplace is in use; the others wait to be bought and cannot be paid yet.
        const BuySwitchCellState expected =
            item.IsShown() ? BuySwitchCellState::Selected : BuySwitchCellState::Buy;
        EXPECT_EQ(cell->State(), expected) << cell->GetParts().title->GetText();
        EXPECT_EQ(Shown(cell->GetParts().overlay.Get()), expected == BuySwitchCellState::Buy)
            << cell->GetParts().title->GetText();
        // The reason on the dimmed cell leaves the item's name readable.
        const auto* reason =
            cell->GetParts().overlay->GetGameObject()->GetComponentInChildren<Engine::UI::Text>(true);
        ASSERT_NE(reason, nullptr);
        const Engine::Rect badge = reason->GetRectTransform()->ScreenRect();
        const Engine::Rect name = cell->GetParts().title->GetRectTransform()->ScreenRect();
        EXPECT_TRUE(badge.y + badge.height <= name.y || name.y + name.height <= badge.y)
            << cell->GetParts().title->GetText();
    }
    EXPECT_FALSE(Shown(popup->ReinvestButton()));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// Buying from a cell pays the price; the controller's changed list rebuilds the cells, and the bought item
// shows in its new state.
TEST_F(RoomPopupViewTest, BuyingFromACellRebuildsTheList) {
    BootWithLevels(2);
    RoomPopupView* popup = Open();
    RoomCell* bed = nullptr;
    for (RoomCell* cell : popup->Cells()) {
        if (cell->Item()->Type() == Levels::LevelItemType::Bed) {
            bed = cell;
        }
    }
    ASSERT_NE(bed, nullptr);
    LevelItem* item = bed->Item();
    Wallet::AddTapCoins(Decimal(25));
    EXPECT_TRUE(bed->GetParts().button->Interactable());
    EXPECT_FALSE(Shown(bed->GetParts().overlay.Get()));
    bed->GetParts().button->Press();
    EXPECT_EQ(Wallet::TapCoins(), Decimal(15));
    EXPECT_TRUE(item->IsBought());
    Frame();
    EXPECT_EQ(CellItems(popup), Progress().ShowList());
    for (RoomCell* cell : popup->Cells()) {
        if (cell->Item() == item) {
            EXPECT_EQ(cell->State(),
                      item->IsShown() ? BuySwitchCellState::Selected : BuySwitchCellState::Switch);
        }
    }
}

// With the last level complete nothing is offered: the popup shows the reinvest button, which opens the
// confirmation in its place; confirming reinvests and closes it.
TEST_F(RoomPopupViewTest, NothingLeftOffersReinvestment) {
    BootWithLevels(1);
    FurnishCurrentLevel();
    ASSERT_TRUE(Progress().ShowList().empty());
    RoomPopupView* popup = Open();
    EXPECT_TRUE(popup->Cells().empty());
    ASSERT_TRUE(Shown(popup->ReinvestButton()));

    popup->ReinvestButton()->Press();
    ReinvestPopupView* reinvest = Reinvest();
    ASSERT_NE(reinvest, nullptr);
    EXPECT_TRUE(reinvest->IsVisible());
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_TRUE(Popups::Instance().IsOpened(Popup::Reinvest));

    const auto statistics = Storage::DataStorage::Get<Statistics::StatisticData>();
    EXPECT_EQ(statistics->ReinvestsCount(), 0);
    reinvest->ConfirmReinvestButton()->Press();
    EXPECT_EQ(statistics->ReinvestsCount(), 1);
    EXPECT_FALSE(Popups::Instance().IsOpened(Popup::Reinvest));
    Run(1);
    EXPECT_FALSE(reinvest->IsVisible());
    EXPECT_FALSE(Progress().ShowList().empty());

    // The room popup opened again offers the first level's furnishings once more.
    Open();
    EXPECT_EQ(CellItems(popup), Progress().ShowList());
    EXPECT_FALSE(Shown(popup->ReinvestButton()));
}

// A change of the list while the popup is open shows or hides the reinvest button with it.
TEST_F(RoomPopupViewTest, TheListChangingWhileOpenRebuildsIt) {
    BootWithLevels(1);
    RoomPopupView* popup = Open();
    EXPECT_EQ(popup->Cells().size(), 5u);
    FurnishCurrentLevel();
    Frame();
    EXPECT_TRUE(popup->Cells().empty());
    EXPECT_TRUE(Shown(popup->ReinvestButton()));
}

// Declining the confirmation changes nothing.
TEST_F(RoomPopupViewTest, ClosingTheConfirmationDeclines) {
    BootWithLevels(1);
    FurnishCurrentLevel();
    RoomPopupView* popup = Open();
    popup->ReinvestButton()->Press();
    Reinvest()->CloseButton()->Press();
    EXPECT_FALSE(Popups::Instance().IsOpened(Popup::Reinvest));
    EXPECT_EQ(Storage::DataStorage::Get<Statistics::StatisticData>()->ReinvestsCount(), 0);
    EXPECT_TRUE(Progress().ShowList().empty());
}

}  // namespace
