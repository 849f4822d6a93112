/*
 * Drives the goals from tap count to paid reward, through the popup's widgets and by direct calls
 * to the controller. The tests write the tap total straight into the saved statistics, then read
 * what the badge, the popup row, the wallet or the active boosts make of it. The first test ends
 * by reopening the same store, so it also covers what a claim leaves behind. The last one needs no
 * booted game: it points the asset root at a temporary folder and runs the config reader alone.
 */
#include "ui/popups/InfoPopupsTestSupport.h"

#include "content/GoalsConfigReader.h"
#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/GoalsController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/GoalsPopupView.h"

#include <string>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Goals::GoalsController;
using UI::Popups::GoalsPopupView;
using UI::Views::Popup;

namespace {

struct GoalsTest : Testing::InfoPopupsTest {
    GoalsPopupView* View() { return Registered<GoalsPopupView>(Popup::Goals); }
    // Returns a reference into the controller's own list, which IndexOf relies on. An unknown id
    // marks the test failed but still yields the first goal, because a function that returns a
    // reference cannot use a fatal assertion; the list must not be empty.
    const Goals::GoalConfig& Goal(const std::string& id) {
        for (const auto& goal : GoalsController::Instance().Config().goals) {
            if (goal.id == id) {
                return goal;
            }
        }
        ADD_FAILURE() << "no goal " << id;
        return GoalsController::Instance().Config().goals.front();
    }
    // Subtracting element addresses gives the position in the list, so the popup's rows must stand
    // in the same order as the configured goals.
    size_t IndexOf(const std::string& id) {
        return static_cast<size_t>(&Goal(id) - &GoalsController::Instance().Config().goals.front());
    }
    // Sets the total without any touches, so no coins are earned on the way and wallet differences
    // stay exact.
    void SetTaps(uint64_t taps) {
        Storage::DataStorage::Get<Statistics::StatisticData>()->SetTotalTaps(taps);
    }
};

// A goal fills with its count, the game screen's badge shows once one is ready, and the list's claim button
// pays the reward once; the claim is kept across a restart and the badge goes.
TEST_F(GoalsTest, ProgressBadgeAndAClaimThatPaysOnce) {
    Boot();
    ShowGameScreen();
    auto* screen = GameScreen();
    ASSERT_NE(screen->GoalsButton(), nullptr);
    SetTaps(40);
    Run(1.1);
    EXPECT_FALSE(screen->GoalsBadge()->ActiveSelf());
    screen->GoalsButton()->Press();
    Run(0.5);
    ASSERT_TRUE(IsOpen(Popup::Goals));
    // This reference is read again after the count changes and after the claim, so the popup has
    // to update its rows in place; rebuilding them would leave it dangling.
    const GoalsPopupView::Row& row = View()->Rows()[IndexOf("taps100")];
    EXPECT_EQ(row.title->GetText(), "Tap the house 100 times");
    EXPECT_EQ(row.count->GetText(), "40/100");
    EXPECT_EQ(row.reward->GetText(), "+200");
    EXPECT_FLOAT_EQ(row.progress->Value(), 0.4f);
    EXPECT_FALSE(row.claimButton->IsInteractable());

    SetTaps(150);
    Run(1.1);
    EXPECT_TRUE(screen->GoalsBadge()->ActiveSelf());
    // The shown count stops at the target: 150 taps read as 100 of 100.
    EXPECT_EQ(row.count->GetText(), "100/100");
    ASSERT_TRUE(row.claimButton->IsInteractable());
    const Decimal before = Currencies::Wallet::TapCoins();
    row.claimButton->Press();
    EXPECT_EQ(Currencies::Wallet::TapCoins() - before, Decimal(200));
    EXPECT_FALSE(row.claimButton->IsInteractable());
    EXPECT_EQ(row.claimButton->Label()->GetText(), "Done");
    // The button is disabled by now, so the second claim goes straight to the controller, which
    // must refuse it by itself.
    EXPECT_FALSE(GoalsController::Instance().Claim("taps100"));
    EXPECT_TRUE(log.ContainsText("Unable to claim the goal \"taps100\": it is claimed already"));
    EXPECT_EQ(Currencies::Wallet::TapCoins() - before, Decimal(200));
    // The taps still stand at 150, above the target, so it is the claim and not the count that
    // puts the badge out.
    Run(1.1);
    EXPECT_FALSE(screen->GoalsBadge()->ActiveSelf());

    // Reopening makes no final save, so the claim must already have reached the store during the
    // run.
    KillAndReopen(1);
    Boot();
    EXPECT_TRUE(GoalsController::Instance().IsClaimed(Goal("taps100")));
    EXPECT_FALSE(GoalsController::Instance().Claim("taps100"));
}

// A boost reward starts its boost; goals that are not reached, or unknown, pay nothing.
TEST_F(GoalsTest, BoostRewardsAndRefusedClaims) {
    Boot();
    EXPECT_FALSE(GoalsController::Instance().Claim("taps1000"));
    EXPECT_TRUE(log.ContainsText("Unable to claim the goal \"taps1000\": it is not reached yet"));
    EXPECT_FALSE(GoalsController::Instance().Claim("nonsense"));
    EXPECT_TRUE(log.ContainsText("Unable to claim the goal \"nonsense\": there is no such goal"));
    // No frame runs between this and the claim, so the controller has to judge by the current
    // total.
    SetTaps(1000);
    EXPECT_FALSE(Boosts::BoostsController::Instance().IsBoostActive(Boosts::BoostType::TapX30));
    EXPECT_TRUE(GoalsController::Instance().Claim("taps1000"));
    EXPECT_TRUE(Boosts::BoostsController::Instance().IsBoostActive(Boosts::BoostType::TapX30));
}

// Goals with a problem are left out with the reason logged; the others load.
TEST_F(GoalsTest, BadGoalsAreLeftOut) {
    Engine::Testing::TempDir data;
    std::filesystem::create_directories(data.Path() / "config");
    {
        // The inner scope closes the stream, so the whole file is on disk before the reader opens
        // it.
        std::ofstream out(data.Path() / "config" / "goals.json");
        out << R"({"goals": [
            {"id": "a", "title": "A", "metric": "Taps", "target": 5, "reward": {"coins": 1}},
            {"id": "a", "title": "Again", "metric": "Taps", "target": 5, "reward": {"coins": 1}},
            {"id": "b", "title": "B", "metric": "Taps", "target": 5, "reward": {}},
            {"id": "c", "title": "C", "metric": "Taps", "target": 5, "reward": {"boost": "NoSuchBoost"}},
            {"id": "d", "title": "D", "metric": "Sleeping", "target": 5, "reward": {"coins": 1}},
            {"id": "e", "title": "E", "metric": "Coins", "target": 0, "reward": {"coins": 1}},
            {"id": "f", "title": "F", "metric": "DronesCaught", "target": 2, "reward": {"boost": "TapX2", "hours": 1}}
        ]})";
    }
    Engine::Assets::SetRoot(data.Path());
    const Goals::GoalsConfig config = Content::GoalsConfigReader::Load();
    // The asset root is shared by the whole process, so it goes back to the shipped data as soon
    // as the load is done.
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    std::string ids;
    for (const auto& goal : config.goals) {
        ids += goal.id;
    }
    // Joining the ids checks selection and order at once: of seven entries only the first "a" and
    // "f" remain.
    EXPECT_EQ(ids, "af");
    // The index in a message is the entry's place in the file, counted from zero, so the second
    // "a" is goals[1].
    EXPECT_TRUE(log.ContainsText("goals[1].id: \"a\" is used twice; left out"));
    EXPECT_TRUE(log.ContainsText("goals[2].reward: gives nothing; left out"));
    EXPECT_TRUE(log.ContainsText("goals[3].reward.boost"));
    EXPECT_TRUE(log.ContainsText("goals[4].metric"));
    EXPECT_TRUE(log.ContainsText("goals[5].target"));
}

}  // namespace
