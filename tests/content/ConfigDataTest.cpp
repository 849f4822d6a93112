#include "content/ConfigReader.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <set>

using namespace Brisko;
using namespace Brisko::Game::Logic;

namespace {

struct ShippedData : ::testing::Test {
    ShippedData() { Engine::Assets::SetRoot(std::filesystem::path(BRISKO_SOURCE_DIR) / "data"); }
    Engine::LogCapture log;
    Engine::Runtime runtime;
};

}  // namespace

// The authored files load without a single problem, so every check below runs on the real data.
TEST_F(ShippedData, LoadsWithoutProblems) {
    Content::ConfigLoadResult result = Content::ConfigReader::Load();
    for (const auto& e : result.errors) {
        ADD_FAILURE() << e;
    }
    for (const auto& w : result.warnings) {
        ADD_FAILURE() << w;
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST_F(ShippedData, HoldsWhatTheGameNeeds) {
    Content::ConfigLoadResult result = Content::ConfigReader::Load();
    const Content::GlobalConfig& config = *result.config;
    EXPECT_GT(config.TargetFrameRate(), 0);
    EXPECT_GE(config.TapsPerHoldPerSecond(), 1);

    // Rooms: at least ten levels, one item of each kind per level, rooms from level 2 free, prices rising.
    const auto& levels = config.LevelsOrderConfig();
    ASSERT_GE(levels.LastLevel(), 10);
    Engine::Decimal previousLevelCost;
    for (int level = 1; level <= levels.LastLevel(); ++level) {
        const Levels::LevelConfig* entry = levels.GetLevel(level);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->levelName.empty());
        ASSERT_EQ(entry->itemsList.size(), 6u) << level;
        Engine::Decimal cost;
        for (const auto& item : entry->itemsList) {
            EXPECT_FALSE(item.Name().empty());
            EXPECT_NE(result.looks.find(item.Prefab().name), result.looks.end()) << item.Prefab().name;
            if (level >= 2 && item.Type() == Levels::LevelItemType::Room) {
                EXPECT_EQ(item.Price().Amount(), Engine::Decimal()) << level;
            }
            cost += item.Price().Amount();
        }
        EXPECT_GT(cost, previousLevelCost) << level;
        previousLevelCost = cost;
    }

    // Investments: at least eight, each with ten or more levels, keys unique, prices rising.
    const auto& investments = config.PassiveEarningSettings().InvestmentsConfig().ItemsData();
    ASSERT_GE(investments.size(), 8u);
    std::set<std::string> keys;
    for (const auto& item : investments) {
        EXPECT_TRUE(keys.insert(item->Key()).second);
        ASSERT_GE(item->investmentLevels.size(), 10u);
        for (size_t i = 1; i < item->investmentLevels.size(); ++i) {
            EXPECT_GT(item->investmentLevels[i].price.Amount(), item->investmentLevels[i - 1].price.Amount());
            EXPECT_GT(item->investmentLevels[i].tapCoinsPerSecond,
                      item->investmentLevels[i - 1].tapCoinsPerSecond);
        }
    }

    // Nine characters and nine robots, each with a look.
    EXPECT_EQ(config.CreaturesConfig().Characters().size(), 9u);
    EXPECT_EQ(config.CreaturesConfig().Pets().size(), 9u);
    for (const auto& pet : config.CreaturesConfig().Pets()) {
        EXPECT_NE(pet.Pet(), Creatures::Pet::None);
        EXPECT_NE(result.looks.find(pet.Prefab().name), result.looks.end());
    }

    // Drone loot refers to the boosts of the right types.
    const auto& drops = config.DropLootConfig();
    ASSERT_NE(drops.InvestmentsX600Boost(), nullptr);
    EXPECT_EQ(drops.InvestmentsX600Boost()->BoostType(), Boosts::BoostType::InvestmentsX600);
    ASSERT_NE(drops.InvestmentsX30Boost(), nullptr);
    EXPECT_EQ(drops.InvestmentsX30Boost()->BoostType(), Boosts::BoostType::InvestmentsX30);
    EXPECT_NE(drops.GemsOverLimitBoost(), nullptr);
    EXPECT_LE(drops.MinPackageSeconds(), drops.MaxPackageSeconds());
    EXPECT_NE(result.looks.find(drops.DroneSettings().DronePrefab().name), result.looks.end());

    // The shop: boosts in whole ZVQ (the pet in RUXO), each with a boost.
    const auto& shop = config.ShopConfig().ItemsData();
    ASSERT_FALSE(shop.empty());
    for (const auto& item : shop) {
        ASSERT_NE(item->Boost(), nullptr) << item->Key();
        const Currencies::Currency expected =
            item->Title() == "Pet" ? Currencies::Currency::GemRuxo : Currencies::Currency::Gem;
        EXPECT_EQ(item->Price().Currency(), expected) << item->Key();
        EXPECT_EQ(Engine::Decimal::Truncate(item->Price().Amount()), item->Price().Amount());
    }
    ASSERT_NE(config.ReinvestmentSettings().ReinvestmentBoost(), nullptr);
    EXPECT_EQ(config.ReinvestmentSettings().ReinvestmentBoost()->BoostType(),
              Boosts::BoostType::Reinvestment);
    EXPECT_LT(config.OfflineEarningsSettings().MinTimeMinutes(),
              config.OfflineEarningsSettings().MaxTimeMinutes());
    EXPECT_EQ(config.SoundsConfig().Sounds().size(), 6u);
}

// What the boot scene uses: the looks become available to the world builder by prefab name.
TEST_F(ShippedData, GameConfigPublishesTheLooks) {
    auto config = Content::ConfigReader::LoadGameConfig();
    ASSERT_NE(config, nullptr);
    const Content::Look* bed = Content::LookLibrary::Find("Bed3");
    ASSERT_NE(bed, nullptr);
    EXPECT_FALSE(bed->IsEmpty());
    EXPECT_NE(Content::LookLibrary::Find("Package"), nullptr);
    EXPECT_EQ(Content::LookLibrary::Find("NoSuchPrefab"), nullptr);
}
