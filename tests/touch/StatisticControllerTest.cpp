/*
 * Checks how play time, taps and reinvestments are counted, stored and read back. The controller
 * changes a StatisticData record held by DataStorage, and the tests look at that same record
 * through Data(). Totals survive a save and restart, while session values go back to zero.
 * Counters are kept as text, so the later tests write raw text into the store and check both how
 * it is read and when a write marks the record dirty.
 */
#include "core/GameTestSupport.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "touch/StatisticController.h"

using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Statistics::StatisticController;
using Brisko::Game::Logic::Statistics::StatisticData;
using Brisko::Game::Logic::Storage::DataStorage;
using Engine::TimeSpan;

namespace {

// Asks the storage anew on each call, so after a Restart the tests see the reloaded record and not
// one kept from before.
struct StatisticTest : Brisko::Testing::GameTest {
    std::shared_ptr<StatisticData> Data() { return DataStorage::Get<StatisticData>(); }
};

}  // namespace

// One second is counted at once, then one per round: after 10 more seconds both times have grown by 11.
TEST_F(StatisticTest, PlayTimeAdvancesOneSecondPerRound) {
    AddRunner();
    // A start other than zero shows that the controller adds to the stored time: 100 becomes 101
    // at once.
    Data()->SetTotalPlayTime(TimeSpan::FromSeconds(100));
    StatisticController::Instance().Initialize();
    EXPECT_EQ(Data()->TotalPlayTime(), TimeSpan::FromSeconds(101));
    // A step of 1/16 s is exact in binary, so 160 steps add up to 10 s with no rounding that could
    // push the tenth round past the last frame.
    runtime->RunFrames(160, 0.0625);  // exactly 10 s
    EXPECT_EQ(Data()->TotalPlayTime(), TimeSpan::FromSeconds(111));
    EXPECT_EQ(Data()->CurrentSessionPlayTime(), TimeSpan::FromSeconds(11));
    EXPECT_TRUE(Data()->IsDirty());

    // After Dispose five more seconds of frames leave the total at 111.
    StatisticController::Instance().Dispose();
    runtime->RunFor(5.0, 0.05);
    EXPECT_EQ(Data()->TotalPlayTime(), TimeSpan::FromSeconds(111));
}

TEST_F(StatisticTest, CountersAndReinvestmentReset) {
    StatisticController& controller = StatisticController::Instance();
    for (int i = 0; i < 3; ++i) {
        controller.IncreaseTaps();
    }
    controller.IncreaseReinvsts();
    Data()->SetCurrentSessionPlayTime(TimeSpan::FromSeconds(30));
    Data()->SetTotalPlayTime(TimeSpan::FromSeconds(90));
    EXPECT_EQ(Data()->TotalTaps(), 3u);
    EXPECT_EQ(Data()->CurrentSessionTaps(), 3);

    // Clears the session's 3 taps and 30 s but leaves the totals. The reinvestment count is no
    // session value either: it stays at 1, so the next increase gives 2.
    controller.ResetCurrentSessionValues();
    EXPECT_EQ(Data()->CurrentSessionTaps(), 0);
    EXPECT_EQ(Data()->CurrentSessionPlayTime(), TimeSpan());
    EXPECT_EQ(Data()->TotalTaps(), 3u);
    EXPECT_EQ(Data()->TotalPlayTime(), TimeSpan::FromSeconds(90));
    controller.IncreaseReinvsts();
    EXPECT_EQ(Data()->ReinvestsCount(), 2);
}

// Session values start at zero with every run; totals persist.
TEST_F(StatisticTest, SessionValuesAreNotPersisted) {
    StatisticController::Instance().IncreaseTaps();
    Data()->SetCurrentSessionPlayTime(TimeSpan::FromSeconds(5));
    Data()->SetTotalPlayTime(TimeSpan::FromSeconds(5));
    // Saved before the restart, so the totals can be read back. The session values are 1 tap and 5
    // s here, so the zeros afterwards are a real change.
    DataStorage::SaveData();
    Restart();
    EXPECT_EQ(Data()->TotalTaps(), 1u);
    EXPECT_EQ(Data()->TotalPlayTime(), TimeSpan::FromSeconds(5));
    EXPECT_EQ(Data()->CurrentSessionTaps(), 0);
    EXPECT_EQ(Data()->CurrentSessionPlayTime(), TimeSpan());
}

// Counter texts are read leniently; what does not parse (or does not fit) reads as 0 and the next write
// replaces it.
TEST_F(StatisticTest, CounterTextsTable) {
    // Each text goes into all four fields. The taps column is expected of the unsigned counters
    // (taps, dropped packages), the reinvests column of the signed values (reinvestments, play
    // time ticks). So "-4" reads as 0 and -4, and the largest 64-bit unsigned number fits only the
    // first column.
    struct Case {
        const char* text;
        uint64_t taps;
        int64_t reinvests;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"garbage", 0, 0},
        {"12", 12, 12},
        {" 1,234 ", 1234, 1234},
        {"1e3", 1000, 1000},
        {"-4", 0, -4},
        {"2.5", 0, 0},
        {"3.0", 3, 3},
        {"18446744073709551615", 18446744073709551615ull, 0},
        {"18446744073709551616", 0, 0},
    };
    for (const Case& c : cases) {
        // Restart comes before the text is written, so that the first Data() call of the round
        // loads this text and not the previous case's record.
        Restart();
        Store().SetString("StatisticData", std::string(R"({"_totalTaps":")") + c.text +
                                               R"(","_reivestsCount":")" + c.text +
                                               R"(","_droppedPackages":")" + c.text +
                                               R"(","_totalPlayTimeTicks":")" + c.text + R"("})");
        EXPECT_EQ(Data()->TotalTaps(), c.taps) << c.text;
        EXPECT_EQ(Data()->ReinvestsCount(), c.reinvests) << c.text;
        EXPECT_EQ(Data()->DroppedPackages(), c.taps) << c.text;
        EXPECT_EQ(Data()->TotalPlayTime().Ticks(), c.reinvests) << c.text;
    }
    // The next write replaces the corrupt text.
    Restart();
    Store().SetString("StatisticData", R"({"_totalTaps":"x"})");
    // The unreadable "x" counts as 0, so one tap gives 1.
    StatisticController::Instance().IncreaseTaps();
    EXPECT_EQ(Data()->TotalTaps(), 1u);
}

// The three counters mark the record dirty only when their text changes; play time always does.
TEST_F(StatisticTest, DirtyRules) {
    auto data = Data();
    // An unset counter already reads as 0, but its text is empty, so writing 0 still changes it.
    data->SetTotalTaps(0);
    EXPECT_TRUE(data->IsDirty());  // "" -> "0"
    data->SetDirty(false);
    data->SetTotalTaps(0);
    data->SetReinvestsCount(0);
    data->SetDroppedPackages(0);
    EXPECT_TRUE(data->IsDirty());  // the other two changed from "" as well
    data->SetDirty(false);
    data->SetReinvestsCount(0);
    data->SetDroppedPackages(0);
    // Session taps go from 0 to 5 and the record stays clean, in line with their not being saved.
    data->SetCurrentSessionTaps(5);
    EXPECT_FALSE(data->IsDirty());
    // Writing back the very same time is enough to set the flag.
    data->SetTotalPlayTime(data->TotalPlayTime());
    EXPECT_TRUE(data->IsDirty());
}
