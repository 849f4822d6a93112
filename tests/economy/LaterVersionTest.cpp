// A player's store from an earlier version of the authored data, opened by this one: items added since can
// be bought, items removed since are dropped, and the player's progress on the rest stays.
#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "core/Wallet.h"
#include "economy/CreatureController.h"
#include "economy/CreaturesData.h"
#include "economy/CreaturesManager.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"

#include <functional>
#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Levels::LevelProgressController;
using PassiveEarning::PassiveEarningController;
using Json = nlohmann::ordered_json;

namespace {

Json Shipped(std::string_view file) {
    return Json::parse(Engine::Assets::ReadText(file).value_or("{}"));
}

// Keeps the first `count` entries of a list.
void Truncate(Json& list, size_t count) {
    if (list.size() > count) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
    }
}

// The shipped file with `edit` applied, as a patch that replaces it.
Testing::ConfigPatches Edited(const std::string& file, const std::function<void(Json&)>& edit) {
    Json json = Shipped(file);
    edit(json);
    return {{file, json.dump()}};
}

struct LaterVersionTest : Testing::EconomyTest {
    const PassiveEarning::InvestmentItem* Investment(std::string_view key) {
        for (const auto& item : Config().PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
            if (item && item->Key() == key) {
                return item.get();
            }
        }
        return nullptr;
    }
    // Buys levels of the investment until it is at `level`, paying exactly each price.
    void BuyUpTo(std::string_view key, int level) {
        PassiveEarningController& passive = PassiveEarningController::Instance();
        const PassiveEarning::InvestmentItem* item = Investment(key);
        ASSERT_NE(item, nullptr) << key;
        while (passive.GetCurrentLevel(*item) < level) {
            Currencies::Wallet::AddTapCoins(passive.GetNextLevelPrice(*item).Amount());
            ASSERT_TRUE(passive.Buy(*item));
        }
    }
    std::vector<std::string> SavedInvestmentKeys() {
        Storage::DataStorage::SaveData();
        std::vector<std::string> keys;
        const Json saved = Json::parse(Store().GetString("PassiveEarningData").value_or("{}"));
        for (const Json& entry : saved.at("_investments")) {
            keys.push_back(entry["key"]);
        }
        return keys;
    }
    LevelProgressController& Progress() { return *LevelProgressController::Instance(); }
    // Buys and places every furnishing until the room is at `level` and complete.
    void FurnishThrough(int level) {
        while (!Progress().ProgressList().empty() && Progress().RoomsLevelSelected() <= level) {
            Levels::LevelItem* item = Progress().ProgressList().front();
            Currencies::Wallet::AddTapCoins(item->Price().Amount());
            ASSERT_TRUE(Currencies::Wallet::TryWithdraw(item->Price()));
            item->Buy();
            item->Switch();
        }
    }
    // Plays under the earlier data, then the next run opens the store with the shipped data.
    void Upgrade(const Testing::ConfigPatches& earlier, const std::function<void()>& play) {
        Boot(Testing::PatchedConfig(earlier));
        play();
        Storage::DataStorage::SaveData();
        KillAndReopen(60);
        Boot();
    }
};

}  // namespace

// Investments: one added since (bought from level 0), one removed since (dropped, logged), levels added to
// an item since (its next level is offered), levels removed (the saved level comes down to the last one);
// the list is saved in the shipped order.
TEST_F(LaterVersionTest, InvestmentsFollowTheShippedList) {
    Upgrade(Edited("config/investments.json",
                   [](Json& json) {
                       Json& items = json["itemsData"];
                       Json retired = items.front();
                       retired["key"] = "arcade";
                       items.push_back(retired);
                       items.erase(items.begin() + 7);  // spaceport comes later
                       Truncate(items[1]["investmentLevels"], 3);
                       items[0]["investmentLevels"].push_back(items[0]["investmentLevels"].back());
                   }),
            [this] {
                BuyUpTo("lemonade", 13);
                BuyUpTo("bakery", 3);
                BuyUpTo("workshop", 2);
                BuyUpTo("arcade", 1);
            });

    PassiveEarningController& passive = PassiveEarningController::Instance();
    struct Case {
        const char* key;
        int level;
        bool nextOffered;
    };
    for (const Case& c : {Case{"lemonade", 12, false}, Case{"bakery", 3, true}, Case{"workshop", 2, true},
                          Case{"spaceport", 0, true}}) {
        const PassiveEarning::InvestmentItem& item = *Investment(c.key);
        EXPECT_EQ(passive.GetCurrentLevel(item), c.level) << c.key;
        EXPECT_EQ(passive.GetLevelsCount(item), 12) << c.key;
        EXPECT_EQ(passive.IsNextLevelExists(item), c.nextOffered) << c.key;
    }
    BuyUpTo("spaceport", 1);
    BuyUpTo("bakery", 4);
    EXPECT_EQ(passive.GetCurrentLevel(*Investment("spaceport")), 1);
    EXPECT_EQ(passive.GetCurrentLevel(*Investment("bakery")), 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Investment \"arcade\" is no longer offered: its level 1 is dropped"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Investment \"lemonade\" was saved at level 13 of the 12 it has now"));
    EXPECT_EQ(SavedInvestmentKeys(), (std::vector<std::string>{"lemonade", "bakery", "workshop", "cafe",
                                                               "studio", "factory", "bank", "spaceport"}));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Unable to find item data"));
}

// Rooms: a round completed under 11 levels goes on to the twelfth added since; a save at the twelfth under
// 10 levels comes down to the tenth, complete, so the round can be reinvested.
TEST_F(LaterVersionTest, RoomsFollowTheShippedLevels) {
    struct Case {
        int earlierLevels;
        int laterLevels;
        int roomAfter;
        bool roundComplete;
    };
    for (const Case& c : {Case{11, 12, 12, false}, Case{12, 10, 10, true}}) {
        StartOver();
        auto levels = [](int count) {
            return Edited("config/levels.json", [count](Json& json) { Truncate(json["levels"], count); });
        };
        Upgrade(levels(c.earlierLevels), [&] { FurnishThrough(c.earlierLevels); });
        if (c.laterLevels != 12) {
            KillAndReopen(60);
            Boot(Testing::PatchedConfig(levels(c.laterLevels)));
        }
        EXPECT_EQ(Progress().RoomsLevelSelected(), c.roomAfter) << c.laterLevels;
        EXPECT_TRUE(Progress().GetItemToBuy(Levels::LevelItemType::Room, c.roomAfter)->IsActive())
            << c.laterLevels;
        EXPECT_EQ(Progress().ShowList().empty(), c.roundComplete) << c.laterLevels;
        if (!c.roundComplete) {
            FurnishThrough(c.roomAfter);
            EXPECT_TRUE(Progress().ShowList().empty()) << c.laterLevels;
        }
    }
}

// Creatures: a pet saved twice counts once, a pet removed since no longer counts and the selection falls
// back to one still owned; the pet added since can be bought.
TEST_F(LaterVersionTest, CreaturesFollowTheShippedList) {
    Upgrade(Edited("config/creatures.json", [](Json& json) { json["pets"].erase(json["pets"].size() - 1); }),
            [] {
                auto data = Storage::DataStorage::Get<Creatures::CreaturesData>();
                // As a damaged save may hold them: one pet twice.
                data->PetsBought() = {Creatures::Pet::DefaultRobot, Creatures::Pet::BrownRobot,
                                      Creatures::Pet::BrownRobot};
                data->SetPetSelected(Creatures::Pet::BrownRobot);
            });
    auto data = Storage::DataStorage::Get<Creatures::CreaturesData>();
    EXPECT_EQ(data->PetsBoughtView(),
              (std::vector<Creatures::Pet>{Creatures::Pet::DefaultRobot, Creatures::Pet::BrownRobot}));
    EXPECT_EQ(data->PetSelected(), Creatures::Pet::BrownRobot);

    KillAndReopen(60);
    Boot(Testing::PatchedConfig(Edited("config/creatures.json", [](Json& json) {
        json["pets"].erase(1);  // BrownRobot retired
    })));
    data = Storage::DataStorage::Get<Creatures::CreaturesData>();
    EXPECT_EQ(data->PetsBoughtView(), (std::vector<Creatures::Pet>{Creatures::Pet::DefaultRobot}));
    EXPECT_EQ(data->PetSelected(), Creatures::Pet::DefaultRobot);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "BrownRobot is no longer offered: dropped from the creatures owned"));

    KillAndReopen(60);
    Boot();
    Creatures::CreatureController* violet = Creatures::CreaturesManager::Instance()->Pets().back();
    EXPECT_EQ(violet->Name(), Shipped("config/creatures.json")["pets"].back()["name"]);
    EXPECT_FALSE(violet->IsBought());
    violet->Buy();
    EXPECT_EQ(Storage::DataStorage::Get<Creatures::CreaturesData>()->PetsBoughtView().size(), 3u);
}
