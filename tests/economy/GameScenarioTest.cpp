#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesManager.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "economy/WelcomeBackBonusController.h"

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Currencies::Wallet;
using Engine::Decimal;
using Levels::LevelItemType;
using Levels::LevelProgressController;
using PassiveEarning::PassiveEarningController;

namespace {

struct GameScenarioTest : Testing::EconomyTest {
    const PassiveEarning::InvestmentItem& FirstInvestment() {
        return *Config().PassiveEarningSettings().InvestmentsConfig().ItemsData().front();
    }
};

}  // namespace

// A fresh game on the shipped data, played from boot: tapping, furnishing level 1 (which takes over room 2),
// buying the first investment, collecting its income; then the process ends and a new one on the same store
// finds everything as it was saved.
TEST_F(GameScenarioTest, FreshGameThroughRoomTwoAndARestart) {
    Boot();
    LevelProgressController* levels = LevelProgressController::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->RoomsLevelSelected(), 1);
    EXPECT_EQ(Wallet::TapCoins(), Decimal(0));
    EXPECT_FALSE(WelcomeBack::WelcomeBackBonusController::Instance().IsAvailable());

    // Level 1's furnishings and the first investment level, earned by tapping.
    Decimal needed = PassiveEarningController::Instance().GetNextLevelPrice(FirstInvestment()).Amount();
    for (const Levels::LevelItem* item : levels->ProgressList()) {
        needed = needed + item->Price().Amount();
    }
    int taps = 0;
    while (Wallet::TapCoins() < needed) {
        Tap();
        ++taps;
    }
    EXPECT_EQ(Wallet::TapCoins(), Decimal(taps));

    int newLevels = 0;
    levels->OnNewLevelReached().Add([&] { ++newLevels; });
    const std::vector<Levels::LevelItem*> furnishings = levels->ProgressList();
    ASSERT_EQ(furnishings.size(), 4u);
    for (Levels::LevelItem* item : furnishings) {
        ASSERT_TRUE(Wallet::TryWithdraw(item->Price()));
        item->Buy();
        item->Switch();
    }
    EXPECT_EQ(newLevels, 1);
    EXPECT_EQ(levels->RoomsLevelSelected(), 2);

    ASSERT_TRUE(PassiveEarningController::Instance().Buy(FirstInvestment()));
    EXPECT_EQ(PassiveEarningController::Instance().GetCurrentLevel(FirstInvestment()), 1);
    const Decimal afterPurchases = Wallet::TapCoins();
    Run(10.5);
    const Decimal income = Wallet::TapCoins() - afterPurchases;
    const Decimal perSecond =
        Decimal::FromFloat(PassiveEarningController::Instance().GetEarningSpeed(FirstInvestment()));
    EXPECT_GE(income, perSecond * Decimal(9));
    EXPECT_LE(income, perSecond * Decimal(11));

    // Whatever the last saving round wrote is what the next run finds.
    Storage::DataStorage::SaveData();
    const Decimal saved = Wallet::TapCoins();
    const uint64_t savedTaps = Storage::DataStorage::Get<Statistics::StatisticData>()->TotalTaps();
    KillAndReopen(20);
    Boot();
    levels = LevelProgressController::Instance();
    // The collection pays its first interval as soon as the new run starts.
    EXPECT_EQ(Wallet::TapCoins(), saved + perSecond);
    EXPECT_EQ(Storage::DataStorage::Get<Statistics::StatisticData>()->TotalTaps(), savedTaps);
    EXPECT_EQ(savedTaps, static_cast<uint64_t>(taps));
    EXPECT_EQ(levels->RoomsLevelSelected(), 2);
    EXPECT_TRUE(levels->GetItemToBuy(LevelItemType::Room, 2)->IsActive());
    for (LevelItemType kind :
         {LevelItemType::Bed, LevelItemType::Lamp, LevelItemType::Posters, LevelItemType::Shelf}) {
        EXPECT_TRUE(levels->GetItemToBuy(kind, 1)->IsActive()) << static_cast<int>(kind);
        EXPECT_TRUE(levels->GetItemToBuy(kind, 1)->IsBought());
    }
    EXPECT_EQ(levels->ShowList().size(), 5u);
    EXPECT_EQ(levels->ShowList().front()->Level(), 2);
    EXPECT_EQ(PassiveEarningController::Instance().GetCurrentLevel(FirstInvestment()), 1);
    EXPECT_TRUE(Creatures::CreaturesManager::Instance()->Characters().front()->IsActive());

    // The investment keeps paying in the new run.
    Run(3.5);
    EXPECT_GT(Wallet::TapCoins(), saved);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}
