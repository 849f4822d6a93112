/*
 * Checks the earnings chart in two ways. The plain tests call its static calculations directly:
 * the top of the value axis and the places of the points. The fixture test opens the statistic
 * popup in a running game, earns coins, lets a minute pass and compares what the chart shows with
 * the stored history.
 */
#include "ui/popups/InfoPopupsTestSupport.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Text.h"
#include "touch/EarningsHistoryData.h"
#include "ui/popups/EarningsChartView.h"
#include "ui/popups/StatisticPopupView.h"

#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Statistics::EarningsHistoryData;
using UI::Popups::EarningsChartView;
using UI::Popups::StatisticPopupView;
using UI::Views::Popup;

namespace {

struct EarningsChartViewTest : Testing::InfoPopupsTest {
    EarningsChartView* Chart() {
        // The chart is a component somewhere below the popup's object, so it is reached through
        // the registered popup. The popup must be registered before this is called.
        auto* popup = Registered<StatisticPopupView>(Popup::Statistic);
        return popup->GetGameObject()->GetComponentInChildren<EarningsChartView>(true);
    }
    // Counts a part as shown only if its parents are active too.
    bool Shows(const Engine::Ref<Engine::GameObject>& part) { return part->ActiveInHierarchy(); }
};

}  // namespace

// The axis ends at a round number at or above the largest sample, and its half is round too.
TEST(EarningsChartAxisTest, TopIsTheNextRoundNumber) {
    // The top is at least 1, so an empty or tiny history still has an axis. A value that is
    // already round stays, as 5000 does, while 4001 goes up to 5000. In the last case the sample
    // itself is the top, although it is not round.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"},
        {"0.4", "1"},
        {"1", "1"},
        {"1.2", "1.5"},
        {"2.5", "3"},
        {"3452", "4000"},
        {"4001", "5000"},
        {"5000", "5000"},
        {"7000", "8000"},
        {"8001", "10000"},
        {"126000", "150000"},
        {"999999999999", "1000000000000"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
    };
    for (const auto& [largest, top] : cases) {
        SCOPED_TRACE(largest);
        EXPECT_EQ(EarningsChartView::AxisTop(Decimal::Parse(largest)), Decimal::Parse(top));
    }
}

// Samples fill the ring from the right: the newest at the right edge, a full ring across the whole width.
TEST(EarningsChartAxisTest, PointsStandWhereTheirSampleIsInTheRing) {
    const std::vector<Decimal> three{Decimal(0), Decimal(5), Decimal(10)};
    // Three samples in a ring of 60 take slots 57, 58 and 59, and x is the slot divided by 59, so
    // the oldest stands at 57/59, about 0.97. y is the sample divided by the top: 5 of 10 gives
    // 0.5.
    const std::vector<Engine::Vector2> points = EarningsChartView::Points(three, 60, Decimal(10));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].x, 57.0f / 59);
    EXPECT_FLOAT_EQ(points[2].x, 1);
    EXPECT_FLOAT_EQ(points[0].y, 0);
    EXPECT_FLOAT_EQ(points[1].y, 0.5f);
    EXPECT_FLOAT_EQ(points[2].y, 1);

    // A full ring of 24 runs from slot 0 at x = 0 to slot 23 at x = 1. Each sample of 3 under a
    // top of 4 stands at 0.75.
    std::vector<Decimal> day(24, Decimal(3));
    const auto full = EarningsChartView::Points(day, 24, Decimal(4));
    ASSERT_EQ(full.size(), 24u);
    EXPECT_FLOAT_EQ(full.front().x, 0);
    EXPECT_FLOAT_EQ(full.back().y, 0.75f);
    EXPECT_TRUE(EarningsChartView::Points({}, 60, Decimal(1)).empty());
}

// In the popup: a friendly line until the first minute closes, then the chart, drawn anew as each minute
// closes while the popup is open; the tabs switch between the minutes and the hours.
TEST_F(EarningsChartViewTest, ChartFollowsThePlayWhileOpen) {
    Boot();
    ShowGameScreen();
    GameScreen()->StatisticButton()->Press();
    Run(1);
    ASSERT_TRUE(IsOpen(Popup::Statistic));
    EarningsChartView* chart = Chart();
    ASSERT_NE(chart, nullptr);
    const EarningsChartView::Parts& parts = chart->GetParts();
    EXPECT_TRUE(parts.emptyLabel->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(Shows(parts.plot));
    EXPECT_EQ(parts.emptyLabel->GetText(), "Play a minute to see your earnings here.");
    EXPECT_FALSE(parts.hourTab->IsInteractable()) << "the tab shown";

    Currencies::Wallet::AddTapCoins(Decimal(3000));
    // Long enough for a minute to close, which puts the first sample into the history.
    Run(60);
    const auto history = Storage::DataStorage::Get<EarningsHistoryData>();
    ASSERT_FALSE(history->Minutes().empty());
    EXPECT_TRUE(Shows(parts.plot));
    EXPECT_FALSE(parts.emptyLabel->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(parts.line->Points().size(), history->Minutes().size());
    // The 3000 coins fall into one minute and 3000 is already a round top, so the labels read the
    // top, its half and zero.
    EXPECT_EQ(parts.valueLabels[0]->GetText(), "3K");
    EXPECT_EQ(parts.valueLabels[1]->GetText(), "1.5K");
    EXPECT_EQ(parts.valueLabels[2]->GetText(), "0");
    EXPECT_EQ(parts.caption->GetText(), "Coins earned per minute");

    parts.dayTab->Press();
    EXPECT_EQ(chart->ShownRange(), EarningsChartView::Range::LastDay);
    EXPECT_FALSE(parts.dayTab->IsInteractable());
    EXPECT_TRUE(parts.hourTab->IsInteractable());
    EXPECT_FALSE(Shows(parts.plot)) << "no hour has closed yet";
    EXPECT_EQ(parts.emptyLabel->GetText(), "Each hour you play shows up here.");
    EXPECT_EQ(parts.caption->GetText(), "Coins earned per hour");
    // The minutes are still there after the visit to the other tab, and the plot is back at once,
    // without a frame in between.
    parts.hourTab->Press();
    EXPECT_TRUE(Shows(parts.plot));
}
