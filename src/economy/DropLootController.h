#pragma once
// Drones and their loot: every spawn interval a drone may appear (one at a time); a tapped drone's package
// gives coins within the daily limit, a passive-income boost, or the over-limit boost once the limit is
// reached.

#include "core/PlainSingleton.h"
#include "economy/DropLootConfig.h"
#include "economy/DropLootData.h"
#include "economy/ILootAnnouncer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Transform;
}

namespace Brisko::Game::Logic::DropLoot {

class DroneController;

class DropLootController : public Utils::PlainSingleton<DropLootController> {
public:
    DropLootController() = default;

    // Starts spawning. Rewards are announced through `announcer`; both must outlive this controller's use.
    void Initialize(const DropLootConfig& config, ILootAnnouncer& announcer);
    // Stops spawning and destroys the live drones.
    void Dispose();
    // Called by a landed package, with its own transform as the place of the announcement.
    void ReceiveLoot(Engine::Transform* lootPivot);

    size_t LiveDroneCount() const { return _drones.size(); }
    DroneController* LiveDrone(size_t index) const;
    bool IsSpawning() const { return _spawnCo.IsRunning(); }

private:
    void StartSpawning();
    Engine::Routine<> SpawnCo();
    void SpawnDrone();
    void DroneDestroyingCallback(DroneController* drone);
    void CoinsOutcome(Engine::Transform* pivot);
    void OverLimitOutcome(Engine::Transform* pivot);
    void BoostOutcome(Engine::Transform* pivot, const Boosts::BoostItemConfig* boost, bool lotOfCoins);

    Engine::RoutineHandle _spawnCo;
    std::shared_ptr<DropLootData> _data;
    const DropLootConfig* _config = nullptr;
    ILootAnnouncer* _announcer = nullptr;
    float _sum = 0;
    float _gemsProb = 1;
    float _x600Prob = 0;
    // Each live drone with its OnDestroying subscription.
    std::vector<std::pair<Engine::Ref<DroneController>, Engine::Subscription>> _drones;
};

}  // namespace Brisko::Game::Logic::DropLoot
