// The settings popup, the goals list, carrying the progress, the welcome-back receipt and the statistic
// popup's earnings chart over the game screen, drawn through the real window backend (SDL's offscreen driver)
// after a boot on the shipped data, the interface alone compared with its golden; the settings also at the
// largest text size, kept for a person to look at.
#include "GameWindow.h"
#include "core/DataStorage.h"
#include "core/PlayerSettings.h"
#include "core/StatisticData.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UISystem.h"
#include "online/AccountWallet.h"
#include "online/OnlinePrefs.h"
#include "online/OnlineSession.h"
#include "render/GoldenImage.h"
#include "touch/EarningsHistoryData.h"
#include "ui/popups/EarningsChartView.h"
#include "ui/popups/ProgressTransferPopupView.h"
#include "ui/popups/SettingsPopupView.h"
#include "ui/popups/StatisticPopupView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/UIMediator.h"
#include "zorveksdk/core/Wallet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brisko::Game::Logic::Settings::PlayerSettings;

struct ExtrasRenderTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.Open());
        Prepare();
        game.Boot();
        view = game.ShowGameScreen();
        ASSERT_NE(view, nullptr);
        // The label of the speed depends on the frame timing: fixed for the picture.
        view->TapCoinsEarningSpeedLabel()->SetText("+12.4K");
    }
    // What the store holds before the boot.
    virtual void Prepare() {}
    // The interface alone against the golden `name`.
    void Check(const std::string& name) {
        Engine::RenderList ui;
        ui.SetClearColor(Engine::Color::Black());
        Engine::UI::UISystem::Instance().Draw(ui);
        const auto drawn = game.sdl->RenderToImage(ui);
        ASSERT_TRUE(drawn);
        const auto result = Engine::Testing::CompareWithGolden(*drawn, name);
        EXPECT_TRUE(result.passed) << result.message;
    }

    Engine::LogCapture log;
    Engine::Testing::GameWindow game;
    Brisko::UI::Screens::GameScreenView* view = nullptr;
};

TEST_F(ExtrasRenderTest, SettingsPopup) {
    view->SettingsButton()->Press();
    game.Steps(60);
    Check("settings-popup");
    auto values = PlayerSettings::Current();
    values.textSizePercent = 150;
    PlayerSettings::Set(values);
    game.Steps(2);
    ASSERT_TRUE(game.Capture("settings-popup-150.png"));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The goals list with one goal half done and one ready to claim.
TEST_F(ExtrasRenderTest, GoalsList) {
    Brisko::Game::Logic::Storage::DataStorage::Get<Brisko::Game::Logic::Statistics::StatisticData>()
        ->SetTotalTaps(140);
    view->GoalsButton()->Press();
    game.Steps(60);
    Check("goals-popup");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// Carrying the progress: the code of the progress now, and the confirmation of a code to import, which
// shows what it holds (here the progress of the same store, with coins and investments of its own).
struct TransferRenderTest : ExtrasRenderTest {
    void Prepare() override {
        Engine::PreferenceStore& store = *game.runtime->Prefs();
        store.SetString("WalletData", R"({"_tapCoinsAmountStr": "1250000", "_gemsAmountStr": ""})");
        store.SetString("StatisticData", R"({"_totalTaps": "4200", "_reivestsCount": "1",
            "_droppedPackages": "3", "_totalPlayTimeTicks": "98700000000"})");
        store.SetString("ProgressionData",
                        R"({"_roomsLevelRaised":3,"_roomsLevelSelected":3,"_workspacesLevelRaised":2,)"
                        R"("_workspacesLevelSelected":2,"_bedsLevelRaised":2,"_bedsLevelSelected":2,)"
                        R"("_lampsLevelRaised":1,"_lampsLevelSelected":1,"_shelfsLevelRaised":1,)"
                        R"("_shelfsLevelSelected":1,"_postersLevelRaised":1,"_postersLevelSelected":1})");
        store.SetString("PassiveEarningData", R"({"_investments": [
            {"key": "lemonade", "levelsCount": 10, "currentLevel": 4},
            {"key": "bakery", "levelsCount": 10, "currentLevel": 2}]})");
    }
    Brisko::UI::Popups::ProgressTransferPopupView* Popup() {
        using Popups = Brisko::UI::Views::PopupManager<Brisko::UI::Views::Screen, Brisko::UI::Views::Popup>;
        return dynamic_cast<Brisko::UI::Popups::ProgressTransferPopupView*>(
            Popups::Instance().RegisteredPopup(Brisko::UI::Views::Popup::Transfer));
    }
};

TEST_F(TransferRenderTest, ExportAndConfirmation) {
    view->SettingsButton()->Press();
    game.Steps(30);
    auto* settings = dynamic_cast<Brisko::UI::Popups::SettingsPopupView*>(
        Brisko::UI::Views::PopupManager<Brisko::UI::Views::Screen, Brisko::UI::Views::Popup>::Instance()
            .RegisteredPopup(Brisko::UI::Views::Popup::Settings));
    ASSERT_NE(settings, nullptr);
    settings->GetParts().transferButton->Press();
    game.Steps(60);
    auto* transfer = Popup();
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(transfer->IsVisible());
    // The code's data differs run to run only by what the store holds; the picture shows a fixed one.
    transfer->GetParts().code->SetText("BRISKO.1.eJyrVkrKLEnNVbIqKSpN... (1234 characters)");
    Check("transfer-popup");

    transfer->GetParts().importField->SetText(transfer->Code());
    transfer->GetParts().importButton->Press();
    game.Steps(10);
    ASSERT_TRUE(transfer->GetParts().confirmPage->ActiveSelf());
    Check("transfer-confirmation");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// A returning player's receipt: the time bonus, three investments, a boost that ran out and the limit on
// the hours counted (stored as the previous run left them, so the popup opens with the game screen).
struct ReceiptRenderTest : ExtrasRenderTest {
    void Prepare() override {
        Engine::PreferenceStore& store = *game.runtime->Prefs();
        store.SetString("WelcomeBackBonusData", R"({"_tapCoinsEarning": "23140"})");
        store.SetString("OfflineReceiptData", R"({"_lines": [
            {"kind": "TimeBonus", "key": "", "amount": "1000"},
            {"kind": "Investment", "key": "lemonade", "amount": "3600"},
            {"kind": "Investment", "key": "bakery", "amount": "14400"},
            {"kind": "Investment", "key": "workshop", "amount": "4140"}],
            "_endedBoosts": ["TapX30"], "_awaySeconds": 10800, "_countedSeconds": 7200})");
    }
};

TEST_F(ReceiptRenderTest, WelcomeBackReceipt) {
    game.Steps(60);
    using Popups = Brisko::UI::Views::PopupManager<Brisko::UI::Views::Screen, Brisko::UI::Views::Popup>;
    ASSERT_TRUE(Popups::Instance().RegisteredPopup(Brisko::UI::Views::Popup::WelcomeBack)->IsVisible());
    Check("welcome-back-receipt");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The statistic popup's chart: an hour of play that warms up, dips while the player was busy elsewhere and
// climbs, then the day's tab with its nine hours so far; and a new player's empty ring.
struct EarningsChartRenderTest : ExtrasRenderTest {
    using ChartView = Brisko::UI::Popups::EarningsChartView;

    void Prepare() override {
        Engine::PreferenceStore& store = *game.runtime->Prefs();
        if (!history.empty()) {
            store.SetString(Brisko::Game::Logic::Statistics::EarningsHistoryData::StoreKey, history);
        }
        store.SetString("StatisticData",
                        R"({"_totalTaps": "15320", "_reivestsCount": "2",)"
                        R"( "_droppedPackages": "41", "_totalPlayTimeTicks": "553000000000"})");
    }
    ChartView* OpenChart() {
        view->StatisticButton()->Press();
        game.Steps(60);
        auto* popup = Brisko::UI::Popups::StatisticPopupView::Instance();
        return popup != nullptr ? popup->GetGameObject()->GetComponentInChildren<ChartView>() : nullptr;
    }
    static std::string Hour() {
        std::string minutes;
        for (int m = 0; m < 60; ++m) {
            const int coins = m < 20 ? 800 + m * 45 : m < 30 ? 300 + (m - 20) * 20 : 1200 + (m - 30) * 38;
            minutes += std::string(m == 0 ? "" : ", ") + "\"" + std::to_string(coins) + "\"";
        }
        return R"({"_minutes": [)" + minutes +
               R"(], "_hours": ["52000", "61000", "58000", "75500", "91000", "88000", "104000", "97000",)"
               R"( "126000"], "_openMinute": "0", "_openMinuteSeconds": 0, "_openHour": "0",)"
               R"( "_openHourMinutes": 0})";
    }

    // Stored before the boot.
    std::string history;
};

struct EarningsChartHourRenderTest : EarningsChartRenderTest {
    EarningsChartHourRenderTest() { history = Hour(); }
};

TEST_F(EarningsChartHourRenderTest, HourAndDay) {
    ChartView* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ShownRange(), ChartView::Range::LastHour);
    EXPECT_EQ(chart->GetParts().valueLabels[0]->GetText(), "3K");
    game.Steps(2);
    Check("earnings-chart-hour");

    chart->GetParts().dayTab->Press();
    EXPECT_EQ(chart->ShownRange(), ChartView::Range::LastDay);
    EXPECT_EQ(chart->GetParts().valueLabels[0]->GetText(), "150K");
    EXPECT_EQ(chart->GetParts().valueLabels[1]->GetText(), "75K");
    game.Steps(2);
    Check("earnings-chart-day");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST_F(EarningsChartRenderTest, NothingEarnedYet) {
    ChartView* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->GetParts().emptyLabel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(chart->GetParts().plot->ActiveSelf());
    game.Steps(2);
    Check("earnings-chart-empty");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The wallet key of a logged-in player, shown after the password, and the shop while the game plays
// offline.
struct AccountRenderTest : ExtrasRenderTest {
    static constexpr const char* Key = "8f1c0b1e2d3a4c5b6a79808172635445362718091a2b3c4d5e6f708192a3b4c5";
    void Prepare() override {
        using Brisko::Game::Logic::Online::OnlinePrefs;
        OnlinePrefs::SetText(OnlinePrefs::Email, "player@brisko.test");
        OnlinePrefs::SetText(OnlinePrefs::Password, "pw 1");
        Brisko::Game::Logic::Online::OnlineSession::KeepLogin();
        Brisko::Game::Logic::Online::AccountWallet("player@brisko.test")
            .Keep(zorveksdk::core::SecretBytes::FromHex(Key),
                  zorveksdk::core::Wallet(Key).GetAccount().Address().Bech32(), true);
    }
};

TEST_F(AccountRenderTest, WalletKeyAfterThePassword) {
    view->SettingsButton()->Press();
    game.Steps(60);
    using Popups = Brisko::UI::Views::PopupManager<Brisko::UI::Views::Screen, Brisko::UI::Views::Popup>;
    auto* settings = dynamic_cast<Brisko::UI::Popups::SettingsPopupView*>(
        Popups::Instance().RegisteredPopup(Brisko::UI::Views::Popup::Settings));
    ASSERT_NE(settings, nullptr);
    settings->GetParts().walletKeyButton->Press();
    settings->GetParts().passwordField->SetText("pw 1");
    settings->GetParts().revealButton->Press();
    game.Steps(5);
    ASSERT_NE(settings->GetParts().walletKey->GetText(), "");
    Check("settings-wallet-key");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
    EXPECT_FALSE(log.ContainsText(Key));
}

TEST_F(AccountRenderTest, ShopWhileOffline) {
    Brisko::Game::Logic::Online::OnlineSession::SetOffline(true);
    Brisko::UI::Views::UIMediator::Instance()->OpenShopPopup();
    game.Steps(60);
    Check("shop-offline");
    Brisko::UI::Views::UIMediator::Instance()->OpenHScorePopup();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("leaderboard-offline.png"));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
