#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "core/LevelPivots.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/BoostsData.h"
#include "economy/DroneController.h"
#include "economy/DropLootController.h"
#include "economy/DropLootData.h"
#include "economy/Package.h"
#include "economy/PassiveEarningController.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/Rigidbody.h"
#include "online/ShopConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using DropLoot::DroneController;
using DropLoot::DropLootController;
using Engine::Decimal;

namespace {

struct DropLootTest : Testing::EconomyTest {
    // Drones every second for sure, living 20 s; coin packages only (no investment is bought), limit 5;
    // the over-limit reward Mega Taps.
    void BootWithDrones() {
        Boot(Testing::PatchedConfig(
            {{"config/drops.json", R"({"droneSettings": {"spawnIntervalSeconds": 1, "spawnProbPercent": 100,
                 "minLifeTimeSeconds": 20, "maxLifeTimeSeconds": 20},
                 "gemDropsLimit": 5, "gemsOverLimitBoost": "TapX30"})"},
             {"config/boosts.json", R"({})"}}));
    }
    // Drones that never come on their own; packages opened by hand.
    void BootWithoutDrones(const std::string& drops = "{}") {
        nlohmann::json patch = nlohmann::json::parse(drops);
        patch["droneSettings"]["spawnProbPercent"] = 0;
        Boot(Testing::PatchedConfig({{"config/drops.json", patch.dump()}}));
    }
    void Open() {
        DropLootController::Instance().ReceiveLoot(Levels::LevelPivots::Instance()->EffectsPivot());
    }
    const Boosts::BoostItemConfig& ShippedBoost(std::string_view shopKey) {
        for (const auto& item : Config().ShopConfig().ItemsData()) {
            if (item->Key() == shopKey) {
                return *item->Boost();
            }
        }
        throw std::runtime_error("no shop item");
    }
    // The end times of the active boosts of a type, earliest first.
    std::vector<Engine::DateTime> Ends(Boosts::BoostType type) {
        std::vector<Engine::DateTime> ends;
        for (const auto& info : Storage::DataStorage::Get<Boosts::BoostsData>()->Boosts()) {
            if (info->BoostType() == type) {
                ends.push_back(info->EndDateTime());
            }
        }
        std::sort(ends.begin(), ends.end());
        return ends;
    }
    DroneController* Drone() {
        return DropLootController::Instance().LiveDroneCount() == 0
                   ? nullptr
                   : DropLootController::Instance().LiveDrone(0);
    }
    // A tap where the camera sees the drone.
    void TapDrone(DroneController* drone) {
        Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const Engine::Vector3 screen = camera->WorldToScreenPoint(drone->GetTransform()->Position());
        Tap({screen.x, screen.y});
    }
    std::shared_ptr<DropLoot::DropLootData> Record() {
        return Storage::DataStorage::Get<DropLoot::DropLootData>();
    }
};

}  // namespace

// A drone appears after one interval and circles the house; tapped twice it drops one package, which falls
// onto the floor trigger and gives one loot; the drone flies off and the next one comes an interval later.
TEST_F(DropLootTest, DroneTappedTwiceGivesOneLoot) {
    BootWithDrones();
    EXPECT_EQ(Drone(), nullptr);
    Run(1.1);
    DroneController* drone = Drone();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->GetTransform()->Parent(), Levels::LevelPivots::Instance()->HouseRoot());
    const Engine::Vector3 before = drone->GetTransform()->Position();
    Run(0.5);
    EXPECT_NE(drone->GetTransform()->Position(), before);  // circling

    DropLoot::Package* package = drone->GetPackage();
    ASSERT_NE(package, nullptr);
    TapDrone(drone);
    ASSERT_TRUE(drone->PackageReleased());
    EXPECT_EQ(package->GetTransform()->Parent(), Levels::LevelPivots::Instance()->HouseRoot());
    TapDrone(drone);  // still in the air, flying out
    EXPECT_EQ(Storage::DataStorage::Get<Statistics::StatisticData>()->DroppedPackages(), 1u);

    Run(4);
    EXPECT_EQ(Record()->GemsReceivedCount(), 1);
    EXPECT_EQ(Currencies::Wallet::BonusTapCoinsReceived(),
              Decimal(Config().DropLootConfig().MinPackageCoins()));
    EXPECT_TRUE(log.ContainsText("\"+50 coins\nToday`s unboxed packages: 1/5\""));
    EXPECT_FALSE(log.ContainsText("Today`s unboxed packages: 2/5"));
    EXPECT_EQ(Storage::DataStorage::Get<Statistics::StatisticData>()->DroppedPackages(), 1u);
}

// An untapped drone leaves after its lifetime with its package: no loot.
TEST_F(DropLootTest, UntappedDroneLeavesWithItsPackage) {
    BootWithDrones();
    Run(1.1);
    ASSERT_NE(Drone(), nullptr);
    Run(20.5);
    EXPECT_EQ(Drone(), nullptr);
    EXPECT_EQ(Record()->GemsReceivedCount(), 0);
}

// A package holds the coins the investments pay before boosts in the drawn number of seconds, at least the
// minimum (shipped 50); never gems, whose balances are the chain's. Within the window's limit of 5, then
// the over-limit boost; 24 hours after the window began packages come again.
TEST_F(DropLootTest, PackagesHoldCoinsWithinTheDailyLimit) {
    BootWithoutDrones(
        R"({"minPackageSeconds": 300, "maxPackageSeconds": 300, "investmentsX30LootProbWeight": 0,
        "investemtnsX600ProbWeight": 0, "gemDropsLimit": 5})");
    struct Case {
        const char* investment;  // level 1 bought, or none
        bool x30Active;
        Decimal coins;
    };
    const Case cases[] = {
        {"", false, Decimal(50)},
        {"lemonade", false, Decimal(50)},  // 0.125 a second: 38 coins, below the minimum
        {"bakery", false, Decimal(338)},   // and 1 a second: 337.5
        {"", true, Decimal(338)},          // boosts do not count
    };
    int gemEvents = 0;
    Currencies::Wallet::OnGemsAmountUpdated().Add([&](Decimal) { ++gemEvents; });
    for (const Case& c : cases) {
        for (const auto& item : Config().PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
            if (item->Key() == c.investment) {
                Currencies::Wallet::AddTapCoins(item->investmentLevels[0].price.Amount());
                PassiveEarning::PassiveEarningController::Instance().Buy(*item);
            }
        }
        if (c.x30Active) {
            Boosts::BoostsController::Instance().ActivateBoost(ShippedBoost("invest_x30"));
        }
        Run(0.1);
        const Decimal before = Currencies::Wallet::TapCoins();
        const Decimal bonusesBefore = Currencies::Wallet::BonusTapCoinsReceived();
        Open();
        EXPECT_EQ(Currencies::Wallet::TapCoins() - before, c.coins) << c.investment;
        EXPECT_EQ(Currencies::Wallet::BonusTapCoinsReceived() - bonusesBefore, c.coins) << c.investment;
    }
    EXPECT_EQ(Record()->GemsReceivedCount(), 4);
    EXPECT_TRUE(log.ContainsText("\"+338 coins\nToday`s unboxed packages: 4/5\""));
    Open();
    EXPECT_EQ(Record()->GemsReceivedCount(), 5);
    Open();
    EXPECT_EQ(Record()->GemsReceivedCount(), 5);
    EXPECT_TRUE(log.ContainsText("Drone Income x30 boost"));
    EXPECT_EQ(gemEvents, 0);
    EXPECT_EQ(Currencies::Wallet::Gems(), Decimal(0));

    runtime->RunFor(24 * 3600 + 20, 10.0);
    EXPECT_EQ(Record()->GemsReceivedCount(), 0);
    Open();
    EXPECT_EQ(Record()->GemsReceivedCount(), 1);
}

// Past the limit, the shipped over-limit reward (Drone Income x30, 18 s) never shortens a boost of its type:
// the one that ends last runs 18 s longer, the shop's paid 15 minutes included; with none running it starts
// on its own. The announcement gives the real duration.
TEST_F(DropLootTest, OverLimitRewardExtendsAndNeverShortens) {
    BootWithoutDrones(R"({"gemDropsLimit": 0})");
    auto& boosts = Boosts::BoostsController::Instance();
    const auto x30 = Boosts::BoostType::InvestmentsX30;
    const Engine::DateTime t0 = Engine::DateTime::Now();

    Open();
    EXPECT_EQ(Ends(x30), (std::vector<Engine::DateTime>{t0.AddSeconds(18)}));
    EXPECT_TRUE(log.ContainsText("\"Drone Income x30 boost activated\n for 18 seconds\""));

    Run(8);  // 10 s left: the next reward adds its 18 s to them
    Open();
    EXPECT_EQ(Ends(x30), (std::vector<Engine::DateTime>{t0.AddSeconds(36)}));
    EXPECT_TRUE(log.ContainsText("\"Drone Income x30 boost extended\n by 18 seconds\""));

    boosts.ActivateBoost(ShippedBoost("invest_x30"));  // paid: 15 minutes
    const Engine::DateTime paidEnd = Ends(x30).back();
    Open();
    EXPECT_EQ(Ends(x30), (std::vector<Engine::DateTime>{t0.AddSeconds(36), paidEnd.AddSeconds(18)}));
    EXPECT_EQ(boosts.ActiveCount(), 2u);

    // Past every end, a reward starts afresh.
    runtime->RunFor(16 * 60, 1.0);
    EXPECT_FALSE(boosts.IsBoostActive(x30));
    Open();
    EXPECT_EQ(Ends(x30).size(), 1u);
}

// The over-limit announcement states the real duration of each shipped boost: seconds below a minute.
TEST_F(DropLootTest, OverLimitAnnouncementStatesTheRealDuration) {
    struct Case {
        const char* boost;
        const char* text;
    };
    const Case cases[] = {
        {"DroneInvestmentsX30", "Drone Income x30 boost activated\n for 18 seconds"},
        {"DroneInvestmentsX600", "Drone Income x600 boost activated\n for 2 seconds"},
        {"TapX30", "Mega Taps boost activated\n for 15 minutes"},
        {"TapX2", "Double Taps boost activated\n for 60 minutes"},
        {"Pet", "\"Robot Pal boost activated\""},
    };
    for (const Case& c : cases) {
        StartOver();
        BootWithoutDrones(fmt::format(R"({{"gemDropsLimit": 0, "gemsOverLimitBoost": "{0}"}})", c.boost));
        Open();
        EXPECT_TRUE(log.ContainsText(c.text)) << c.boost;
    }
}
