/*
 * Exercises the skins popup through its real buttons in a fully booted game, checking what its
 * cells and tabs show against the creature manager, the wallet and the saved creature data. A test
 * boots with a generated level list, optionally furnishes the first level or buys a pet, then
 * opens the popup by pressing the game screen's skin button. Cells are compared with the manager's
 * opened lists, and ownership, selection and balance are read back after each press. Booting has
 * to come before any other helper, and since closing empties the cells, cell pointers have to be
 * fetched again after each reopening.
 */
#include "ui/popups/ProgressPopupsTestSupport.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
#include "core/Wallet.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesData.h"
#include "economy/CreaturesManager.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popups/SkinCell.h"
#include "ui/popups/SkinsPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Creatures::CreatureController;
using Creatures::CreaturesManager;
using Currencies::Wallet;
using Engine::Decimal;
using UI::Cells::BuySwitchCellState;
using UI::Popups::SkinCell;
using UI::Popups::SkinsPopupView;
using UI::Popups::SkinType;
using UI::Views::Popup;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

namespace {

// The skins popup on the whole game booted headless, opened from the game screen.
struct SkinsPopupViewTest : Testing::EconomyTest {
    // Both settings are in place before a test body runs, so they already hold when it calls Boot.
    SkinsPopupViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    // Replaces the level config with a generated one of the given length, so the tests do not
    // depend on the shipped levels. The rest of the shipped data stays in use.
    void BootWithLevels(int count) {
        Boot(Testing::PatchedConfig({{"config/levels.json", Testing::LevelsJson(count)}}));
    }
    // Furnishes the first level, so the room moves to the second and its creatures open.
    void ReachSecondLevel() {
        // The list is taken by value, so the loop keeps walking the same items even if buying or
        // switching one changes the controller's own list.
        auto& progress = *Levels::LevelProgressController::Instance();
        const std::vector<Levels::LevelItem*> list = progress.ProgressList();
        for (Levels::LevelItem* item : list) {
            // Credits exactly the price and withdraws it again, so each item leaves the balance as
            // it found it. Buy itself is called after the withdrawal, which is why the payment is
            // made here by hand.
            Wallet::AddTapCoins(item->Price().Amount());
            ASSERT_TRUE(Wallet::TryWithdraw(item->Price()));
            item->Buy();
            item->Switch();
        }
        Run(1);
    }
    SkinsPopupView* Open() {
        UI::Views::UIMediator::Instance()->ShowGameScreen();
        Run(1);
        auto* game = dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
        game->SkinButton()->Press();
        Frame();
        // The cast yields null if the registered popup is missing or of another type, which is
        // what the first test's null check catches.
        return Popup_();
    }
    SkinsPopupView* Popup_() {
        return dynamic_cast<SkinsPopupView*>(Popups::Instance().RegisteredPopup(Popup::Skins));
    }
    void Close(SkinsPopupView* popup) {
        popup->CloseButton()->Press();
        // Gives the closing a second of game time to finish; the callers rely on the cells being
        // gone afterwards.
        Run(1);
    }
    // Keeps the order of the cells, so comparing the result with one of the manager's lists checks
    // the order and the identity of the creatures, not just which ones are present.
    static std::vector<CreatureController*> Items(SkinsPopupView* popup) {
        std::vector<CreatureController*> items;
        for (SkinCell* cell : popup->Cells()) {
            items.push_back(cell->Item());
        }
        return items;
    }
    // Finds a cell by its creature's name, for use after a reopening when older cell pointers no
    // longer apply. Returns null when no cell matches.
    static SkinCell* CellOf(SkinsPopupView* popup, const std::string& name) {
        for (SkinCell* cell : popup->Cells()) {
            if (cell->Item()->Name() == name) {
                return cell;
            }
        }
        return nullptr;
    }
    // Reads the object's own active flag and ignores its parents, so a part can count as shown
    // inside a hidden panel. A null component counts as not shown.
    static bool Shown(Engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveSelf(); }
    CreaturesManager& Manager() { return *CreaturesManager::Instance(); }
};

TEST_F(SkinsPopupViewTest, OpeningListsTheOpenedCharacters) {
    BootWithLevels(2);
    SkinsPopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->CurrentPanel(), SkinType::Characters);
    ASSERT_FALSE(Manager().OpenedCharacters().empty());
    EXPECT_EQ(Items(popup), Manager().OpenedCharacters());
    for (SkinCell* cell : popup->Cells()) {
        CreatureController& creature = *cell->Item();
        EXPECT_EQ(cell->GetParts().title->GetText(), creature.Name());
        EXPECT_EQ(cell->GetParts().priceLabel->GetText(),
                  Utils::Helpers::FormatAmount(creature.Price().Amount()));
        // Ownership is tested before activity: an unowned creature expects Buy, an owned and
        // active one Selected, an owned but inactive one Switch.
        const BuySwitchCellState expected = !creature.IsBought()  ? BuySwitchCellState::Buy
                                            : creature.IsActive() ? BuySwitchCellState::Selected
                                                                  : BuySwitchCellState::Switch;
        EXPECT_EQ(cell->State(), expected) << creature.Name();
    }
    // No pet yet: the characters are shown with their tab disabled, the pet tab is hidden.
    EXPECT_TRUE(Shown(popup->GetParts().charactersPanel.Get()));
    EXPECT_FALSE(Shown(popup->GetParts().petPanel.Get()));
    EXPECT_FALSE(popup->GetParts().charactersButton->Interactable());
    EXPECT_FALSE(Shown(popup->GetParts().petButton.Get()));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// A buy click that cannot be paid changes nothing; paid, it takes the price, marks the creature owned and
// the cell follows; switching to it moves the done mark from the old cell to it.
TEST_F(SkinsPopupViewTest, BuyingAndSwitchingACharacter) {
    BootWithLevels(3);
    ReachSecondLevel();
    SkinsPopupView* popup = Open();
    // Opening the second level has to add at least one more character, as the purchase below needs
    // an unowned one next to the selected one.
    ASSERT_GE(popup->Cells().size(), 2u);
    SkinCell* first = popup->Cells()[0];
    SkinCell* second = popup->Cells()[1];
    CreatureController* creature = second->Item();
    ASSERT_FALSE(creature->IsBought());
    ASSERT_EQ(first->State(), BuySwitchCellState::Selected);
    const Decimal price = creature->Price().Amount();
    ASSERT_GT(price, Decimal(0));

    // Brings the balance to one coin below the price whatever it was before. With a price of 50
    // and 8 coins held, it adds 50 - 8 - 1 = 41, giving 49.
    Wallet::AddTapCoins(price - Wallet::TapCoins() - Decimal(1));
    EXPECT_EQ(second->State(), BuySwitchCellState::Buy);
    EXPECT_FALSE(second->GetParts().button->Interactable());
    EXPECT_TRUE(Shown(second->GetParts().overlay.Get()));
    // Pressing the disabled button must have no effect, so both the ownership and the balance are
    // checked after it.
    second->GetParts().button->Press();
    EXPECT_FALSE(creature->IsBought());
    EXPECT_EQ(Wallet::TapCoins(), price - Decimal(1));

    // The balance reaching the price enables the button at once.
    Wallet::AddTapCoins(Decimal(3));
    EXPECT_TRUE(second->GetParts().button->Interactable());
    EXPECT_FALSE(Shown(second->GetParts().overlay.Get()));
    second->GetParts().button->Press();
    EXPECT_EQ(Wallet::TapCoins(), Decimal(2));
    EXPECT_TRUE(creature->IsBought());
    EXPECT_EQ(second->State(), BuySwitchCellState::Switch);
    EXPECT_TRUE(Shown(second->GetParts().switchFace.Get()));
    EXPECT_FALSE(Shown(second->GetParts().buyFace.Get()));

    // The same button now switches instead of buying, because the cell's state went from Buy to
    // Switch.
    second->GetParts().button->Press();
    EXPECT_TRUE(creature->IsActive());
    EXPECT_EQ(second->State(), BuySwitchCellState::Selected);
    EXPECT_FALSE(second->GetParts().button->Interactable());
    EXPECT_TRUE(Shown(second->GetParts().doneMark.Get()));
    EXPECT_FALSE(Shown(second->GetParts().switchFace.Get()));
    EXPECT_FALSE(Shown(second->GetParts().buyFace.Get()));
    EXPECT_FALSE(Shown(second->GetParts().overlay.Get()));
    EXPECT_EQ(first->State(), BuySwitchCellState::Switch);
    EXPECT_TRUE(first->GetParts().button->Interactable());

    // Reopened, the cells show the same from the creatures' own state.
    Close(popup);
    // Closing drops the cells, so first and second must not be used from here on. The creature
    // pointer is still good for looking up its new cell by name.
    EXPECT_TRUE(popup->Cells().empty());
    popup = Open();
    EXPECT_EQ(CellOf(popup, creature->Name())->State(), BuySwitchCellState::Selected);
    EXPECT_EQ(popup->Cells()[0]->State(), BuySwitchCellState::Switch);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// A pet bought while the popup is open shows its tab only from the next opening; the pet tab is remembered
// between openings.
TEST_F(SkinsPopupViewTest, PetTabAppearsOnReopeningAndIsRemembered) {
    BootWithLevels(2);
    SkinsPopupView* popup = Open();
    // Buys through the manager, not through a cell, so the popup is open while ownership changes
    // behind it. The frame that follows gives it a chance to react, and the tab must still stay
    // hidden.
    Manager().BuyPet();
    ASSERT_TRUE(CreaturesManager::IsPetBought());
    Frame();
    EXPECT_FALSE(Shown(popup->GetParts().petButton.Get()));

    Close(popup);
    popup = Open();
    ASSERT_TRUE(Shown(popup->GetParts().petButton.Get()));
    EXPECT_TRUE(popup->GetParts().petButton->Interactable());
    popup->GetParts().petButton->Press();
    EXPECT_EQ(popup->CurrentPanel(), SkinType::Pets);
    EXPECT_TRUE(Shown(popup->GetParts().petPanel.Get()));
    EXPECT_FALSE(Shown(popup->GetParts().charactersPanel.Get()));
    // The button of the tab on display is the disabled one, so after the switch the two buttons
    // trade places.
    EXPECT_TRUE(popup->GetParts().charactersButton->Interactable());
    EXPECT_FALSE(popup->GetParts().petButton->Interactable());
    // The tab shown wears the highlight, the other one the plain face.
    Frame();
    const Engine::Color primary = Engine::Color::FromRGBA8(0xFF, 0x7A, 0x3D);
    EXPECT_EQ(popup->GetParts().petButton->TargetImage()->GetColor(), primary);
    EXPECT_NE(popup->GetParts().charactersButton->TargetImage()->GetColor(), primary);
    EXPECT_EQ(Items(popup), Manager().OpenedPets());
    ASSERT_FALSE(popup->Cells().empty());
    // The pet is already selected although no cell was pressed, so buying it also made it the
    // active one.
    EXPECT_EQ(popup->Cells()[0]->State(), BuySwitchCellState::Selected);

    Close(popup);
    popup = Open();
    // No tab is pressed after this reopening, so the panel can come only from the earlier choice.
    EXPECT_EQ(popup->CurrentPanel(), SkinType::Pets);
    EXPECT_TRUE(Shown(popup->GetParts().petPanel.Get()));
    EXPECT_EQ(Items(popup), Manager().OpenedPets());

    popup->GetParts().charactersButton->Press();
    EXPECT_EQ(popup->CurrentPanel(), SkinType::Characters);
    EXPECT_EQ(Items(popup), Manager().OpenedCharacters());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The pet tab remembered while no pet is owned any more (the saved list was emptied): the empty pet panel
// shows with its tab hidden, and the characters tab stays usable.
TEST_F(SkinsPopupViewTest, RememberedPetTabWithoutAPetShowsAnEmptyPanel) {
    BootWithLevels(2);
    // Bought before the first opening, so the pet tab is already there to be pressed without a
    // reopening.
    Manager().BuyPet();
    SkinsPopupView* popup = Open();
    popup->GetParts().petButton->Press();
    ASSERT_EQ(popup->CurrentPanel(), SkinType::Pets);
    Close(popup);
    // Empties the saved list directly while the popup is closed, since the tab's visibility is
    // settled on opening. The check after it confirms that the manager reads ownership from this
    // same record.
    Storage::DataStorage::Get<Creatures::CreaturesData>()->PetsBought().clear();
    ASSERT_FALSE(CreaturesManager::IsPetBought());

    popup = Open();
    EXPECT_EQ(popup->CurrentPanel(), SkinType::Pets);
    EXPECT_TRUE(Shown(popup->GetParts().petPanel.Get()));
    EXPECT_FALSE(Shown(popup->GetParts().charactersPanel.Get()));
    EXPECT_FALSE(Shown(popup->GetParts().petButton.Get()));
    EXPECT_TRUE(popup->GetParts().charactersButton->Interactable());
    EXPECT_TRUE(popup->Cells().empty());

    // Leaving the empty panel must fill the cells again, so the remembered tab cannot trap the
    // player there.
    popup->GetParts().charactersButton->Press();
    EXPECT_EQ(Items(popup), Manager().OpenedCharacters());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
