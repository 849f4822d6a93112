#include "economy/EconomyTestSupport.h"

#include "core/DataStorage.h"
#include "core/LevelPivots.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/DroneController.h"
#include "economy/DropLootController.h"
#include "economy/DropLootData.h"
#include "economy/Package.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/Rigidbody.h"

#include <fmt/format.h>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using DropLoot::DroneController;
using DropLoot::DropLootController;
using Engine::Decimal;

namespace {

struct DropLootTest : Testing::EconomyTest {
    // Drones every second for sure, living 20 s; gems only (no investment is bought), limit 5, 1 to 3 gems;
    // the over-limit reward a half-hour TapX2.
    void BootWithDrones() {
        Boot(Testing::PatchedConfig(
            {{"config/drops.json", R"({"droneSettings": {"spawnIntervalSeconds": 1, "spawnProbPercent": 100,
                 "minLifeTimeSeconds": 20, "maxLifeTimeSeconds": 20},
                 "gemDropsLimit": 5, "minGem": 1, "maxGem": 4, "gemsOverLimitBoost": "TapX30"})"},
             {"config/boosts.json", R"({})"}}));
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

    int gemDeposits = 0;
    Currencies::Wallet::OnGemsAmountUpdated().Add([&](Decimal) { ++gemDeposits; });
    Run(4);
    EXPECT_EQ(Record()->GemsReceivedCount(), 1);
    EXPECT_EQ(gemDeposits, 1);
    EXPECT_TRUE(log.ContainsText("gems, \"Today`s unboxed gems: 1/5\""));
    EXPECT_FALSE(log.ContainsText("Today`s unboxed gems: 2/5"));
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

// Past the daily limit of 5 the sixth gem drop gives the over-limit boost instead, announced with its name
// and minutes; a still-running one of that type is ended first, so only one remains.
TEST_F(DropLootTest, SixthGemDropPastTheLimitGivesTheOverLimitBoost) {
    Boot(Testing::PatchedConfig({{"config/drops.json", R"({"gemDropsLimit": 5, "gemsOverLimitBoost": "TapX30",
        "droneSettings": {"spawnProbPercent": 0}})"}}));
    Engine::Transform* pivot = Levels::LevelPivots::Instance()->EffectsPivot();
    for (int i = 0; i < 5; ++i) {
        DropLootController::Instance().ReceiveLoot(pivot);
    }
    EXPECT_EQ(Record()->GemsReceivedCount(), 5);
    EXPECT_TRUE(log.ContainsText("Today`s unboxed gems: 5/5"));
    EXPECT_FALSE(Boosts::BoostsController::Instance().IsBoostActive(Boosts::BoostType::TapX30));
    int gemDeposits = 0;
    Currencies::Wallet::OnGemsAmountUpdated().Add([&](Decimal) { ++gemDeposits; });

    DropLootController::Instance().ReceiveLoot(pivot);
    EXPECT_EQ(gemDeposits, 0);
    EXPECT_TRUE(Boosts::BoostsController::Instance().IsBoostActive(Boosts::BoostType::TapX30));
    EXPECT_TRUE(log.ContainsText("Mega Taps boost activated\n for 15 minutes"));
    DropLootController::Instance().ReceiveLoot(pivot);
    EXPECT_EQ(Boosts::BoostsController::Instance().ActiveCount(), 1u);

    // 24 hours after the window began the limit is lifted again.
    runtime->RunFor(24 * 3600 + 20, 10.0);
    EXPECT_EQ(Record()->GemsReceivedCount(), 0);
    DropLootController::Instance().ReceiveLoot(pivot);
    EXPECT_EQ(Record()->GemsReceivedCount(), 1);
}
