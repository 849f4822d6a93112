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

// Each boost is a row of its own beside the record, so a saving round writes only what changed: a granted
// boost adds its row, an extended one rewrites its own, an ended one deletes its own. The next start reads
// the list back in its order.
TEST_F(BoostsTest, EachBoostIsARowOfItsOwnKeptInGrantOrder) {
    Boot();
    auto& boosts = BoostsController::Instance();
    boosts.ActivateBoost(*BoostConfig("TapX2", "TimeLimit", 1));
    boosts.ActivateBoost(*BoostConfig("TouchHold", "TimeLimit", 3));
    boosts.ActivateBoost(*BoostConfig("TapX30"));
    Run(3);
    EXPECT_EQ(Store().GetString("BoostsData"), R"({"_boosts":[]})");
    const std::vector<std::string> rows{"BoostsData/00000001", "BoostsData/00000002", "BoostsData/00000003"};
    ASSERT_EQ(Store().KeysWithPrefix("BoostsData/"), rows);
    const std::optional<std::string> holdRow = Store().GetString(rows[1]);
    EXPECT_EQ(
        holdRow,
        R"({"_boostType":)" + std::to_string(static_cast<int>(BoostType::TouchHold)) +
            R"(,"_durationType":1,"_durationHours":3.0,"_endDateTime":"20240517150000","_hasStarted":true})");

    ASSERT_TRUE(boosts.ExtendBoost(*BoostConfig("TapX2", "TimeLimit", 1)));
    boosts.DeactivateBoost(*BoostConfig("TapX30"));
    boosts.ActivateBoost(*BoostConfig("InvestmentsX30"));
    Run(3);
    EXPECT_EQ(Store().KeysWithPrefix("BoostsData/"),
              (std::vector<std::string>{rows[0], rows[1], "BoostsData/00000004"}));
    EXPECT_NE(Store().GetString(rows[0])->find(R"("_endDateTime":"20240517140000")"), std::string::npos);
    EXPECT_EQ(Store().GetString(rows[1]), holdRow);

    KillAndReopen(60);
    Boot();
    const auto held = Record()->Boosts();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0]->BoostType(), BoostType::TapX2);
    EXPECT_EQ(held[0]->EndDateTimeText(), "20240517140000");
    EXPECT_EQ(held[1]->BoostType(), BoostType::TouchHold);
    EXPECT_EQ(held[2]->BoostType(), BoostType::InvestmentsX30);
    // Ids go on after the highest stored one.
    BoostsController::Instance().ActivateBoost(*BoostConfig("TapX30"));
    Run(3);
    EXPECT_EQ(Store().KeysWithPrefix("BoostsData/").back(), "BoostsData/00000005");
}

// A save of an earlier version holds the list in the record's text: it is read as it is, and the next round
// moves it to rows in one commit, so a kill at any moment finds it in one place or the other. A row that
// cannot be read is logged, dropped and deleted; the others are kept.
TEST_F(BoostsTest, AListInTheTextMovesToRowsAndABadRowIsDropped) {
    const std::string entry =
        R"({"_boostType":%d,"_durationType":1,"_durationHours":2.0,"_endDateTime":"20240517130000","_hasStarted":true})";
    auto Entry = [&](BoostType type) {
        std::string text = entry;
        return text.replace(text.find("%d"), 2, std::to_string(static_cast<int>(type)));
    };
    Store().SetString("BoostsData",
                      "{\"_boosts\":[" + Entry(BoostType::TapX2) + "," + Entry(BoostType::TouchHold) + "]}");
    Store().Flush();
    Boot();
    EXPECT_EQ(Record()->Boosts().size(), 2u);
    Run(3);
    EXPECT_EQ(Store().GetString("BoostsData"), R"({"_boosts":[]})");
    EXPECT_EQ(Store().GetString("BoostsData/00000001"), Entry(BoostType::TapX2));
    EXPECT_EQ(Store().GetString("BoostsData/00000002"), Entry(BoostType::TouchHold));

    Store().SetString("BoostsData/00000003", "xx");
    Store().Flush();
    KillAndReopen(60);
    Boot();
    EXPECT_TRUE(log.ContainsText("AppPrefs: BoostsData/00000003: not a stored entry; it is dropped"));
    ASSERT_EQ(Record()->Boosts().size(), 2u);
    EXPECT_EQ(Record()->Boosts()[1]->BoostType(), BoostType::TouchHold);
    EXPECT_TRUE(BoostsController::Instance().IsBoostActive(BoostType::TouchHold));
    Run(3);
    EXPECT_FALSE(Store().HasKey("BoostsData/00000003"));
    EXPECT_EQ(Store().KeysWithPrefix("BoostsData/").size(), 2u);
}
