// The statistic popup with its earnings chart over the game screen, drawn through the real window backend
// (SDL's offscreen driver) after a boot on the shipped data: an hour of stored samples, the day's tab, and a
// new player's empty ring, the interface alone compared with its golden.
#include "GameWindow.h"
#include "core/StatisticData.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "render/GoldenImage.h"
#include "touch/EarningsHistoryData.h"
#include "ui/popups/EarningsChartView.h"
#include "ui/popups/StatisticPopupView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brisko::UI::Popups::EarningsChartView;

struct EarningsChartRenderTest : ::testing::Test {
    void Boot(const std::string& history) {
        ASSERT_TRUE(game.Open());
        Engine::PreferenceStore& store = *game.runtime->Prefs();
        if (!history.empty()) {
            store.SetString(Brisko::Game::Logic::Statistics::EarningsHistoryData::StoreKey, history);
        }
        // The statistics themselves, fixed for the picture.
        store.SetString("StatisticData",
                        R"({"_totalTaps": "15320", "_reivestsCount": "2",)"
                        R"( "_droppedPackages": "41", "_totalPlayTimeTicks": "553000000000"})");
        game.Boot();
        view = game.ShowGameScreen();
        ASSERT_NE(view, nullptr);
        view->TapCoinsEarningSpeedLabel()->SetText("+12.4K");
        view->StatisticButton()->Press();
        game.Steps(60);
        auto* popup = Brisko::UI::Popups::StatisticPopupView::Instance();
        ASSERT_NE(popup, nullptr);
        chart = popup->GetGameObject()->GetComponentInChildren<EarningsChartView>();
        ASSERT_NE(chart, nullptr);
    }
    void Check(const std::string& name) {
        game.Steps(2);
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
    EarningsChartView* chart = nullptr;
};

// An hour of play that warms up, dips while the player was busy elsewhere, and climbs; then the day's tab
// with its nine hours so far.
TEST_F(EarningsChartRenderTest, HourAndDay) {
    std::string minutes;
    for (int m = 0; m < 60; ++m) {
        const int coins = m < 20 ? 800 + m * 45 : m < 30 ? 300 + (m - 20) * 20 : 1200 + (m - 30) * 38;
        minutes += std::string(m == 0 ? "" : ", ") + "\"" + std::to_string(coins) + "\"";
    }
    Boot(
        R"({"_minutes": [)" + minutes +
        R"(], "_hours": ["52000", "61000", "58000", "75500", "91000", "88000", "104000", "97000", "126000"],)"
        R"( "_openMinute": "0", "_openMinuteSeconds": 0, "_openHour": "0", "_openHourMinutes": 0})");
    EXPECT_EQ(chart->ShownRange(), EarningsChartView::Range::LastHour);
    EXPECT_EQ(chart->GetParts().valueLabels[0]->GetText(), "3K");
    Check("earnings-chart-hour");

    chart->GetParts().dayTab->Press();
    EXPECT_EQ(chart->ShownRange(), EarningsChartView::Range::LastDay);
    EXPECT_EQ(chart->GetParts().valueLabels[0]->GetText(), "150K");
    EXPECT_EQ(chart->GetParts().valueLabels[1]->GetText(), "75K");
    Check("earnings-chart-day");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST_F(EarningsChartRenderTest, NothingEarnedYet) {
    Boot("");
    EXPECT_TRUE(chart->GetParts().emptyLabel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(chart->GetParts().plot->ActiveSelf());
    Check("earnings-chart-empty");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
