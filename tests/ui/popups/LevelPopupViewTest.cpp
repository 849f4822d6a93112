/*
 * Boots the whole game headless on generated level data and checks the cards of the level popup.
 * Each test calls Boot first, may change progress through the wallet and the level items, then
 * opens the popup with the game screen's level button. The cards are read back as one short string
 * each, so a whole list is compared at once, order included. The wallet, the progress controller
 * and the popup manager are shared by the whole game, so the helpers look them up and the fixture
 * keeps no pointers to them.
 */
#include "ui/popups/ProgressPopupsTestSupport.h"

#include "core/Wallet.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popups/LevelCell.h"
#include "ui/popups/LevelPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Wallet;
using Levels::LevelItem;
using Levels::LevelItemType;
using Levels::LevelProgressController;
using UI::Popups::LevelCell;
using UI::Popups::LevelPopupView;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

namespace {

struct LevelPopupViewTest : Testing::EconomyTest {
    LevelPopupViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    LevelPopupView* Popup() {
        return dynamic_cast<LevelPopupView*>(Popups::Instance().RegisteredPopup(UI::Views::Popup::Level));
    }
    LevelPopupView* Open() {
        auto* game = dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
        // A second Open in the same test finds the game screen already up and goes straight to the
        // button.
        if (!game->IsVisible()) {
            UI::Views::UIMediator::Instance()->ShowGameScreen();
            Run(1);
        }
        // No Run follows the press, so the cards have to be there as soon as it returns.
        game->LevelButton()->Press();
        return Popup();
    }
    LevelProgressController& Progress() { return *LevelProgressController::Instance(); }
    // Adds exactly the price and withdraws it again, so the balance ends where it began: 20 in and
    // 20 out for a level 2 bed. A failed ASSERT leaves only this helper; the calling test goes on.
    void BuyAndPlace(LevelItem* item) {
        ASSERT_NE(item, nullptr);
        Wallet::AddTapCoins(item->Price().Amount());
        ASSERT_TRUE(Wallet::TryWithdraw(item->Price()));
        item->Buy();
        item->Switch();
    }
    // What a card shows: its name, counter (or "-" when hidden), lock, and whether it uses the selected
    // colours.
    static std::string Looks(LevelCell* cell) {
        // Hiding either the container or the label hides the counter, so both must be active.
        const bool counter = cell->GetParts().openedItemsCounterContainer->ActiveSelf() &&
                             cell->GetParts().openedItemsCounterLabel->GetGameObject()->ActiveSelf();
        const bool lock = cell->GetParts().closedLevelImage->GetGameObject()->ActiveSelf();
        // Both colours must match; a card with only one of them changed does not read as selected.
        const bool selected =
            cell->GetParts().foregroundImage->GetColor() == Engine::Color::FromRGBA8(0xE3, 0xF7, 0xEA) &&
            cell->GetParts().levelNameLabel->GetColor() == Engine::Color::FromRGBA8(0x1E, 0x8A, 0x48);
        return cell->GetParts().levelNameLabel->GetText() + " " +
               (counter ? cell->GetParts().openedItemsCounterLabel->GetText() : "-") +
               (lock ? " locked" : "") + (selected ? " selected" : "");
    }
    std::vector<std::string> Cards() {
        std::vector<std::string> cards;
        for (LevelCell* cell : Popup()->Cells()) {
            cards.push_back(Looks(cell));
        }
        return cards;
    }
};

TEST_F(LevelPopupViewTest, FreshGameShowsTheFirstLevelSelectedAndTheOthersLocked) {
    Boot(Testing::PatchedConfig({{"config/levels.json", Testing::LevelsJson(3)}}));
    Open();
    // The first workplace is in place from the start.
    EXPECT_EQ(Cards(),
              (std::vector<std::string>{"Level 1 1/5 selected", "Level 2 - locked", "Level 3 - locked"}));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// A passed level shows its total on both sides of the slash (whatever its progress data says) and no lock;
// the current level its own count.
TEST_F(LevelPopupViewTest, PassedLevelsShowCompleteAndTheCurrentOneItsCount) {
    Boot(Testing::PatchedConfig({{"config/levels.json", Testing::LevelsJson(3)}}));
    // Loops over a copy, as buying and placing can change the controller's own list.
    for (LevelItem* item : std::vector<LevelItem*>(Progress().ProgressList())) {
        BuyAndPlace(item);
    }
    ASSERT_EQ(Progress().RoomsLevelSelected(), 2);
    // Level 2 has no free workplace, so its count starts at 0 and the bed makes it 1/5.
    BuyAndPlace(Progress().GetItemToBuy(LevelItemType::Bed, 2));
    // Whatever the passed level's own progress says.
    Progress().GetItemToBuy(LevelItemType::Lamp, 1)->SetIsShown(false);
    // With the lamp hidden the count is 4, so "5/5" on the card cannot come from it.
    ASSERT_EQ(Progress().GetRoomProgress(1).doneCount, 4);
    Open();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"Level 1 5/5", "Level 2 1/5 selected", "Level 3 - locked"}));
}

// The cards are built anew each time the popup is shown.
TEST_F(LevelPopupViewTest, CardsAreRebuiltEachTimeThePopupIsShown) {
    Boot(Testing::PatchedConfig({{"config/levels.json", Testing::LevelsJson(2)}}));
    Open();
    const std::vector<LevelCell*> first = Popup()->Cells();
    ASSERT_EQ(first.size(), 2u);
    Popups::Instance().ClosePopup(UI::Views::Popup::Level);
    Run(1);
    EXPECT_TRUE(Popup()->Cells().empty());
    // Progress moves while the popup is closed: the free workplace and the lamp make 2/5, where a
    // card left from the first showing would still read 1/5.
    BuyAndPlace(Progress().GetItemToBuy(LevelItemType::Lamp, 1));
    Open();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"Level 1 2/5 selected", "Level 2 - locked"}));
}

}  // namespace
