// Carrying progress as the player does it, on the whole game booted headless: the settings popup opens the
// transfer popup, which shows the code of now; a bad code is refused on the first page; a good one is shown
// for confirmation, and importing it replaces the progress in the store and leaves only closing the game.

#include "economy/EconomyTestSupport.h"

#include "content/ProgressTransfer.h"
#include "core/AppPrefs.h"
#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/popups/ProgressTransferPopupView.h"
#include "ui/popups/SettingsPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

using namespace Brisko;
using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;
using UI::Popups::ProgressTransferPopupView;

namespace {

struct ProgressTransferPopupViewTest : Testing::EconomyTest {
    ProgressTransferPopupViewTest() {
        Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        ui = Content::HeadlessGame::Interface::Shown;
    }

    ProgressTransferPopupView* Open() {
        UI::Views::UIMediator::Instance()->ShowGameScreen();
        Run(1);
        auto* game = dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
        game->SettingsButton()->Press();
        Run(1);
        auto* settings = dynamic_cast<UI::Popups::SettingsPopupView*>(
            Popups::Instance().RegisteredPopup(UI::Views::Popup::Settings));
        settings->GetParts().transferButton->Press();
        Run(1);
        return dynamic_cast<ProgressTransferPopupView*>(
            Popups::Instance().RegisteredPopup(UI::Views::Popup::Transfer));
    }
    static std::string Text(const Engine::Ref<Engine::UI::Text>& label) { return label->GetText(); }
};

TEST_F(ProgressTransferPopupViewTest, AConfirmedCodeReplacesTheProgressAndOnlyClosingTheGameIsLeft) {
    Store().SetString("WalletData", R"({"_tapCoinsAmountStr":"777","_gemsAmountStr":""})");
    Store().Flush();
    Boot();
    ProgressTransferPopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsVisible());
    const ProgressTransferPopupView::Parts& parts = popup->GetParts();
    const std::string code = popup->Code();
    EXPECT_EQ(Text(parts.code).rfind("BRISKO.1.", 0), 0u);
    EXPECT_EQ(Content::ProgressTransfer::Read(code).summary.coins, Engine::Decimal(777));

    // A damaged code stays on the first page with its message.
    parts.importField->SetText(code.substr(0, code.size() - 4));
    parts.importButton->Press();
    Run(1);
    EXPECT_TRUE(parts.codePage->ActiveSelf());
    EXPECT_FALSE(parts.confirmPage->ActiveSelf());
    EXPECT_EQ(Text(parts.status),
              "This progress code is damaged (it is incomplete or was changed); copy it again. Nothing was "
              "changed.");

    // The player earns on; the code of before is confirmed and imported, and the game is to close.
    Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(5000));
    parts.importField->SetText(code);
    parts.importButton->Press();
    Run(1);
    ASSERT_TRUE(parts.confirmPage->ActiveSelf());
    EXPECT_EQ(Text(parts.summary[0]), "Coins: 777");
    EXPECT_TRUE(parts.confirmButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(parts.closeGameButton->GetGameObject()->ActiveSelf());
    parts.confirmButton->Press();
    Run(1);
    EXPECT_EQ(Text(parts.note).rfind("Progress imported. Your earlier progress is kept in ", 0), 0u)
        << Text(parts.note);
    EXPECT_FALSE(parts.confirmButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(parts.backButton->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(parts.closeGameButton->GetGameObject()->ActiveSelf());
    // Neither the coins earned meanwhile nor the quit's save come over the imported progress.
    Run(3);
    runtime->OnQuit.Invoke();
    EXPECT_EQ(Reopen()->GetString("WalletData").value_or(""),
              R"({"_tapCoinsAmountStr":"777","_gemsAmountStr":""})");
}

}  // namespace
