#include "ui/popups/InfoPopupsTestSupport.h"

#include "core/Helpers.h"
#include "core/Wallet.h"
#include "economy/WelcomeBackBonusController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/WelcomeBackPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Wallet;
using Engine::Decimal;
using UI::Popups::WelcomeBackPopupView;
using UI::Views::Popup;
using WelcomeBack::WelcomeBackBonusController;

namespace {

struct WelcomeBackPopupViewTest : Testing::InfoPopupsTest {
    // 10 to 70 minutes away pay 100 to 1000 coins.
    std::shared_ptr<const Content::GlobalConfig> Sample() {
        return Testing::PatchedConfig({{"config/global.json", R"({"offlineEarningsSettings":
            {"minTimeMinutes": 10, "maxTimeMinutes": 70, "minEarning": 100, "maxEarning": 1000}})"}});
    }
    // Plays a little (so the clock is saved), closes the game, opens it `minutes` later on the game screen.
    void ComeBackAfter(double minutes) {
        Boot(Sample());
        ShowGameScreen();
        Run(3);
        KillAndReopen(minutes * 60);
        Boot(Sample());
        ShowGameScreen();
    }
    WelcomeBackPopupView* Popup() { return Registered<WelcomeBackPopupView>(Popup::WelcomeBack); }
};

// The game screen opens the popup on its own when a bonus waits, and the popup shows the amount.
TEST_F(WelcomeBackPopupViewTest, OpensWithTheAmountEarnedWhileAway) {
    ComeBackAfter(70);
    ASSERT_TRUE(WelcomeBackBonusController::Instance().IsAvailable());
    ASSERT_TRUE(IsOpen(Popup::WelcomeBack));
    EXPECT_EQ(Popup()->EarnLabel()->GetText(), Utils::Helpers::FormatAmount(Decimal(1000)));
    EXPECT_FALSE(log.ContainsText("hasn't registered yet"));
}

TEST_F(WelcomeBackPopupViewTest, NothingOpensWithoutABonus) {
    ComeBackAfter(5);
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());
    EXPECT_FALSE(IsOpen(Popup::WelcomeBack));
}

// Claiming pays the amount once and closes the popup (with its slide-up); a second press cannot pay again.
TEST_F(WelcomeBackPopupViewTest, ClaimPaysOnceAndCloses) {
    ComeBackAfter(70);
    ASSERT_TRUE(IsOpen(Popup::WelcomeBack));
    const Decimal before = Wallet::TapCoins();
    Engine::UI::Button* claim = Popup()->ClaimButton();
    claim->Press();
    EXPECT_EQ(Wallet::TapCoins() - before, Decimal(1000));
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());
    Run(1);
    EXPECT_FALSE(IsOpen(Popup::WelcomeBack));
    claim->Press();
    EXPECT_EQ(Wallet::TapCoins() - before, Decimal(1000));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The doubled claim pays twice the amount, once, and closes the popup; the plain claim is gone with it.
TEST_F(WelcomeBackPopupViewTest, DoubledClaimPaysTwiceOnceAndCloses) {
    ComeBackAfter(30);
    ASSERT_TRUE(IsOpen(Popup::WelcomeBack));
    const Decimal offer = WelcomeBackBonusController::Instance().GetTapCoins();
    const Decimal before = Wallet::TapCoins();
    Engine::UI::Button* getDouble = Popup()->GetDoubleButton();
    ASSERT_NE(getDouble, nullptr);
    EXPECT_TRUE(getDouble->GetGameObject()->ActiveInHierarchy());
    getDouble->Press();
    EXPECT_EQ(Wallet::TapCoins() - before, offer * Decimal(2));
    EXPECT_FALSE(WelcomeBackBonusController::Instance().IsAvailable());
    Run(1);
    EXPECT_FALSE(IsOpen(Popup::WelcomeBack));
    getDouble->Press();
    Popup()->ClaimButton()->Press();
    EXPECT_EQ(Wallet::TapCoins() - before, offer * Decimal(2));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The close button and the back key leave the bonus in the controller; the next opening shows it again.
TEST_F(WelcomeBackPopupViewTest, ClosingWithoutClaimingKeepsTheBonus) {
    ComeBackAfter(70);
    const Decimal before = Wallet::TapCoins();
    Popup()->CloseButton()->Press();
    Run(1);
    EXPECT_FALSE(IsOpen(Popup::WelcomeBack));
    EXPECT_TRUE(WelcomeBackBonusController::Instance().IsAvailable());

    UI::Views::UIMediator::Instance()->OpenWelcomeBackPopup();
    Run(1);
    ASSERT_TRUE(IsOpen(Popup::WelcomeBack));
    EXPECT_EQ(Popup()->EarnLabel()->GetText(), Utils::Helpers::FormatAmount(Decimal(1000)));
    runtime->GetInput().PressBackKey();
    Run(1);
    EXPECT_FALSE(IsOpen(Popup::WelcomeBack));
    EXPECT_TRUE(WelcomeBackBonusController::Instance().IsAvailable());
    EXPECT_EQ(Wallet::TapCoins(), before);
}

// The bonus waits on the game screen until it is claimed: the sheet's X, opening the shop over the sheet,
// or a restart keep it, and the game screen's button shows it and opens the sheet; the claim pays it, the
// button goes, and the earning speed does not count the gift.
TEST_F(WelcomeBackPopupViewTest, TheBonusWaitsOnTheGameScreenUntilClaimed) {
    ComeBackAfter(70);
    auto screen = [] {
        return dynamic_cast<UI::Screens::GameScreenView*>(
            UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(
                UI::Views::Screen::Game));
    };
    auto shown = [&] { return screen()->WelcomeBackButton()->GetGameObject()->ActiveInHierarchy(); };
    ASSERT_NE(screen()->WelcomeBackButton(), nullptr);
    EXPECT_TRUE(shown());
    EXPECT_EQ(
        screen()->WelcomeBackButton()->GetGameObject()->GetComponentInChildren<Engine::UI::Text>()->GetText(),
        "Welcome-back bonus +" + Utils::Helpers::FormatAmount(Decimal(1000)));

    Popup()->CloseButton()->Press();
    Run(1);
    EXPECT_TRUE(shown());
    screen()->WelcomeBackButton()->Press();
    Run(1);
    ASSERT_TRUE(IsOpen(Popup::WelcomeBack));
    UI::Views::UIMediator::Instance()->OpenShopPopup();
    Run(1);
    EXPECT_FALSE(IsOpen(Popup::WelcomeBack));
    EXPECT_TRUE(WelcomeBackBonusController::Instance().IsAvailable());

    // The process ends; two minutes later the next run still offers it, and nothing more.
    Run(3);
    KillAndReopen(120);
    Boot(Sample());
    ShowGameScreen();
    ASSERT_TRUE(IsOpen(Popup::WelcomeBack));
    EXPECT_EQ(WelcomeBackBonusController::Instance().GetTapCoins(), Decimal(1000));
    Run(2);
    const Decimal before = Wallet::TapCoins();
    Popup()->ClaimButton()->Press();
    EXPECT_EQ(Wallet::TapCoins() - before, Decimal(1000));
    EXPECT_FALSE(shown());
    Run(1.05);
    EXPECT_EQ(screen()->TapCoinsEarningSpeedLabel()->GetText(), "0/s");
}

}  // namespace
