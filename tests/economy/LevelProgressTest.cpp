#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesManager.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "economy/ProgressionData.h"
#include "economy/ReinvestmentController.h"
#include "touch/TouchEarningController.h"

#include <fmt/format.h>

#include <algorithm>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Levels::LevelItem;
using Levels::LevelItemType;
using Levels::LevelProgressController;

namespace {

// `count` levels, each with the room and five furnishings costing 10 x level; the room of level 2 costs
// `room2Price` (0 in a well-formed configuration).
std::string LevelsJson(int count, int room2Price = 0) {
    std::string levels;
    for (int level = 1; level <= count; ++level) {
        std::string items;
        for (const char* type : {"Room", "Workplace", "Bed", "Lamp", "Posters", "Shelf"}) {
            const bool free =
                std::string_view(type) == "Room" || (level == 1 && std::string_view(type) == "Workplace");
            const int price = std::string_view(type) == "Room" && level == 2 ? room2Price
                              : free                                         ? 0
                                                                             : 10 * level;
            items += fmt::format(R"({0}{{"type": "{1}", "prefab": "{1}{2}", "name": "{1} {2}",
                "price": {{"currency": "TapCoin", "amount": "{3}"}}, "preview": "p"}})",
                                 items.empty() ? "" : ",", type, level, price);
        }
        levels += fmt::format(R"({0}{{"levelName": "Level {1}", "itemsList": [{2}]}})",
                              levels.empty() ? "" : ",", level, items);
    }
    return fmt::format(R"({{"levels": [{0}]}})", levels);
}

struct LevelProgressTest : Testing::EconomyTest {
    void BootWith(int count, int room2Price = 0, std::string global = "{}") {
        Boot(Testing::PatchedConfig({{"config/levels.json", LevelsJson(count, room2Price)},
                                     {"config/global.json", std::move(global)}}));
        newLevels = 0;
        LevelProgressController::Instance()->OnNewLevelReached().Add([this] { ++newLevels; });
    }
    LevelProgressController& Progress() { return *LevelProgressController::Instance(); }
    // Pays for the item as the buy-or-switch cell does, then switches it into place.
    void BuyAndPlace(LevelItem* item) {
        ASSERT_NE(item, nullptr);
        Currencies::Wallet::AddTapCoins(item->Price().Amount());
        ASSERT_TRUE(Currencies::Wallet::TryWithdraw(item->Price()));
        item->Buy();
        item->Switch();
    }
    void FurnishCurrentLevel() {
        const std::vector<LevelItem*> list = Progress().ProgressList();
        for (LevelItem* item : list) {
            BuyAndPlace(item);
        }
    }
    std::vector<LevelItemType> Kinds(const std::vector<LevelItem*>& items) {
        std::vector<LevelItemType> kinds;
        for (const LevelItem* item : items) {
            kinds.push_back(item->Type());
        }
        return kinds;
    }
    int newLevels = 0;
};

using K = LevelItemType;

}  // namespace

// A fresh game: room 1 and workplace 1 in place; the progress list holds the four missing furnishings of
// level 1 and the show list all five, in the fixed kind order; items are named "<kind><level>: <name>".
TEST_F(LevelProgressTest, FreshGame) {
    BootWith(3);
    EXPECT_EQ(Progress().RoomsLevelSelected(), 1);
    EXPECT_EQ(Kinds(Progress().ProgressList()), (std::vector<K>{K::Bed, K::Lamp, K::Posters, K::Shelf}));
    EXPECT_EQ(Kinds(Progress().ShowList()),
              (std::vector<K>{K::Workplace, K::Bed, K::Lamp, K::Posters, K::Shelf}));
    EXPECT_TRUE(Progress().GetItemToBuy(K::Room, 1)->IsActive());
    EXPECT_TRUE(Progress().GetItemToBuy(K::Workplace, 1)->IsActive());
    EXPECT_FALSE(Progress().GetItemToBuy(K::Bed, 1)->IsActive());
    EXPECT_EQ(Progress().GetItemToBuy(K::Bed, 3)->GetGameObject()->Name(), "Bed3: Bed 3");
    EXPECT_EQ(Progress().GetItemToBuy(K::Bed, 4), nullptr);
    const Levels::LevelProgressInfo progress = Progress().GetRoomProgress(1);
    EXPECT_EQ(progress.doneCount, 1);
    EXPECT_EQ(progress.totalCount, 5);
}

// Placing the last furnishing of a level takes over the free next room: room 2 is bought and placed, the
// lists move to level 2, OnNewLevelReached fires once, and the characters opening on level 2 are offered.
TEST_F(LevelProgressTest, LastFurnishingTakesOverTheFreeNextRoom) {
    BootWith(3);
    const size_t openedAtStart = Creatures::CreaturesManager::Instance()->OpenedCharacters().size();
    const std::vector<LevelItem*> list = Progress().ProgressList();
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        BuyAndPlace(list[i]);
    }
    EXPECT_EQ(newLevels, 0);
    EXPECT_EQ(Progress().RoomsLevelSelected(), 1);
    BuyAndPlace(list.back());
    EXPECT_EQ(newLevels, 1);
    EXPECT_EQ(Progress().RoomsLevelSelected(), 2);
    EXPECT_EQ(Progress().Progression().RoomsLevelRaised(), 2);
    EXPECT_TRUE(Progress().GetItemToBuy(K::Room, 2)->IsActive());
    EXPECT_FALSE(Progress().GetItemToBuy(K::Room, 1)->IsActive());
    EXPECT_EQ(Kinds(Progress().ProgressList()),
              (std::vector<K>{K::Workplace, K::Bed, K::Lamp, K::Posters, K::Shelf}));
    EXPECT_EQ(Progress().ShowList().front()->Level(), 2);
    EXPECT_GE(Creatures::CreaturesManager::Instance()->OpenedCharacters().size(), openedAtStart);

    // Placing a furnishing of the new level hides the one of the old level.
    LevelItem* bed2 = Progress().GetItemToBuy(K::Bed, 2);
    BuyAndPlace(bed2);
    EXPECT_TRUE(bed2->IsActive());
    EXPECT_FALSE(Progress().GetItemToBuy(K::Bed, 1)->IsActive());
    EXPECT_EQ(newLevels, 1);
}

// A next room with a price is never taken over: the level stays, the show list is rebuilt, the event fires.
TEST_F(LevelProgressTest, PricedNextRoomIsNotTakenOver) {
    BootWith(3, 500);
    FurnishCurrentLevel();
    EXPECT_EQ(newLevels, 1);
    EXPECT_EQ(Progress().RoomsLevelSelected(), 1);
    EXPECT_TRUE(Progress().ProgressList().empty());
    EXPECT_EQ(Progress().ShowList().size(), 5u);
}

// The last level complete: the show list is empty (also after a restart). Reinvesting then starts over with
// room 1 and workplace 1, counts the reinvestment, grants the reinvestment boost once and raises every tap
// by the bonus; coins stay.
TEST_F(LevelProgressTest, CompletingTheLastLevelAndReinvesting) {
    BootWith(2, 0, R"({"reinvestmentSettings": {"overallBonusPercent": 10}})");
    FurnishCurrentLevel();
    FurnishCurrentLevel();
    EXPECT_EQ(Progress().RoomsLevelSelected(), 2);
    EXPECT_TRUE(Progress().ShowList().empty());
    Run(3);
    KillAndReopen(1);
    BootWith(2, 0, R"({"reinvestmentSettings": {"overallBonusPercent": 10}})");
    EXPECT_TRUE(Progress().ShowList().empty());

    Currencies::Wallet::AddTapCoins(Decimal(77));
    Reinvestment::ReinvestmentController::Instance().Reinvest();
    EXPECT_EQ(Progress().RoomsLevelSelected(), 1);
    const auto progression = Storage::DataStorage::Get<Levels::ProgressionData>();
    EXPECT_EQ(progression->WorkspacesLevelRaised(), 1);
    EXPECT_EQ(progression->BedsLevelRaised(), 0);
    EXPECT_EQ(progression->RoomsLevelRaised(), 1);
    EXPECT_FALSE(Progress().GetItemToBuy(K::Room, 2)->IsActive());
    EXPECT_FALSE(Progress().GetItemToBuy(K::Bed, 2)->IsBought());
    EXPECT_EQ(Kinds(Progress().ShowList()),
              (std::vector<K>{K::Workplace, K::Bed, K::Lamp, K::Posters, K::Shelf}));
    EXPECT_EQ(newLevels, 0);
    EXPECT_EQ(Currencies::Wallet::TapCoins(), Decimal(77));
    EXPECT_EQ(Storage::DataStorage::Get<Statistics::StatisticData>()->ReinvestsCount(), 1);
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal::Parse("1.1"));

    Reinvestment::ReinvestmentController::Instance().Reinvest();
    EXPECT_EQ(Touch::TouchEarningController::Instance().GetTapCoinsPerTap(), Decimal::Parse("1.2"));
    EXPECT_EQ(Boosts::BoostsController::Instance().ActiveCount(), 1u);
}

// Ownership of creatures: the default raccoon is owned and shown; buying and switching another character
// hides the first; both survive a restart.
TEST_F(LevelProgressTest, CharactersAreBoughtAndSwitched) {
    BootWith(3);
    auto* manager = Creatures::CreaturesManager::Instance();
    ASSERT_GE(manager->Characters().size(), 2u);
    Creatures::CreatureController* first = manager->Characters()[0];
    Creatures::CreatureController* second = manager->Characters()[1];
    EXPECT_TRUE(first->IsBought());
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(Creatures::CreaturesManager::IsPetBought());
    second->Buy();
    second->Switch();
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
    Run(3);
    KillAndReopen(1);
    BootWith(3);
    manager = Creatures::CreaturesManager::Instance();
    EXPECT_TRUE(manager->Characters()[1]->IsBought());
    EXPECT_TRUE(manager->Characters()[1]->IsActive());
    EXPECT_FALSE(manager->Characters()[0]->IsActive());
}
