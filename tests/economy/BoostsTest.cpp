#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "economy/BoostFactory.h"
#include "economy/BoostsController.h"
#include "economy/BoostsData.h"
#include "touch/ITapBoost.h"
#include "touch/TouchEarningController.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Boosts::BoostsController;
using Boosts::BoostType;
using Engine::DateTime;
using Engine::Decimal;
using Testing::BoostConfig;

namespace {

struct BoostsTest : Testing::EconomyTest {
    std::shared_ptr<Boosts::BoostsData> Record() { return Storage::DataStorage::Get<Boosts::BoostsData>(); }
};

}  // namespace

// A 0.5-hour boost granted at 12:00:00.7 stores 12:30:00 (seconds resolution) and ends on the first of its
// once-a-second checks at or after that moment: still active just before, gone within one check after.
TEST_F(BoostsTest, HalfHourBoostEndsOnTheFirstCheckAtOrAfterItsEnd) {
    start = DateTime(2024, 5, 17, 12, 0, 0, 700);
    Boot();
    ASSERT_EQ(DateTime::Now(), start);
    BoostsController::Instance().ActivateBoost(*BoostConfig("TapX2", "TimeLimit", 0.5f));
    ASSERT_EQ(Record()->Boosts().size(), 1u);
    EXPECT_EQ(Record()->Boosts()[0]->EndDateTimeText(), "20240517123000");
    EXPECT_TRUE(Record()->Boosts()[0]->HasStarted());

    const DateTime end(2024, 5, 17, 12, 30, 0);
    DateTime lastActive;
    while (BoostsController::Instance().IsBoostActive(BoostType::TapX2) &&
           DateTime::Now() < end.AddSeconds(5)) {
        lastActive = DateTime::Now();
        runtime->Step(0.05);
    }
    const DateTime ended = DateTime::Now();
    EXPECT_GE(ended, end);
    EXPECT_LE(ended, end.AddSeconds(1.1));
    EXPECT_GE(lastActive, end.AddSeconds(-1.1));
    EXPECT_TRUE(Record()->Boosts().empty());
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal(1));
}

// Boosts are saved and re-activated at the next start with their absolute end time; one that expired while
// the game was closed is removed during start-up and never counts. Hold earning comes back with its boost.
TEST_F(BoostsTest, SavedBoostsComeBackUnlessExpired) {
    Boot();
    BoostsController::Instance().ActivateBoost(*BoostConfig("TapX2", "TimeLimit", 1));
    BoostsController::Instance().ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 3));
    BoostsController::Instance().ActivateBoost(*BoostConfig("InvestmentsX30"));
    Run(3);  // saved by the 2-second saving round
    KillAndReopen(2 * 3600);
    Boot();
    EXPECT_FALSE(BoostsController::Instance().IsBoostActive(BoostType::TapX2));
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(BoostType::TouchHold));
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(BoostType::InvestmentsX600) == false);
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(BoostType::InvestmentsX30));
    EXPECT_EQ(Touch::TouchEarningController::Instance().State(), Touch::TouchEarningState::Hold);
    EXPECT_EQ(Record()->Boosts().size(), 2u);
}

// Granting twice gives two instances whose bonuses add; DeactivateBoost ends every one of that type.
TEST_F(BoostsTest, SameBoostTwiceCountsTwiceAndEndsTogether) {
    Boot();
    auto x2 = BoostConfig("TapX2", "TimeLimit", 1);
    BoostsController::Instance().ActivateBoost(*x2);
    BoostsController::Instance().ActivateBoost(*x2);
    BoostsController::Instance().ActivateBoost(*BoostConfig("TapX30"));
    EXPECT_EQ(BoostsController::Instance().GetActiveBoosts<Boosts::ITapBoost>().size(), 3u);
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal(33));
    BoostsController::Instance().DeactivateBoost(*x2);
    EXPECT_FALSE(BoostsController::Instance().IsBoostActive(BoostType::TapX2));
    EXPECT_EQ(Record()->Boosts().size(), 1u);
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal(31));
}

// A stored entry of an unknown type: the error once per start, the empty boost adds nothing, the entry stays.
TEST_F(BoostsTest, UnknownStoredTypeGivesTheEmptyBoost) {
    Store().SetString(
        "BoostsData",
        R"({"_boosts":[{"_boostType":42,"_durationType":0,"_durationHours":0,"_endDateTime":"","_hasStarted":false}]})");
    Boot();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Boost of type \"42\" was not created!"), 1u);
    EXPECT_EQ(BoostsController::Instance().ActiveCount(), 1u);
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal(1));
    EXPECT_EQ(Record()->Boosts().size(), 1u);
}

// The pet boost with no pet owned gives the first level-1 pet; each pet adds PetLevelBonusPercent of the
// base.
TEST_F(BoostsTest, PetBoostGivesTheFirstPetAndScalesWithPets) {
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"petLevelBonusPercent": 10})"}}));
    BoostsController::Instance().ActivateBoost(*BoostConfig("Pet"));
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal::Parse("1.1"));
}
