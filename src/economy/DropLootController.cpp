#include "economy/DropLootController.h"

#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/DroneController.h"
#include "economy/DroneSpawner.h"
#include "economy/GameRandom.h"
#include "economy/PassiveEarningController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "touch/SoundPlayController.h"

#include <fmt/format.h>
#include <cmath>

namespace Brisko::Game::Logic::DropLoot {

void DropLootController::Initialize(const DropLootConfig& config, ILootAnnouncer& announcer) {
    _data = Storage::DataStorage::Get<DropLootData>();
    _config = &config;
    _announcer = &announcer;
    _sum = _config->GemsProbWeight() + _config->InvestmentsX600ProbWeight() +
           _config->InvestmentsX30ProbWeight();
    if (_sum > 0) {
        _gemsProb = _config->GemsProbWeight() / _sum;
        _x600Prob = _config->InvestmentsX600ProbWeight() / _sum;
    } else {
        // Without a positive weight every package gives gems rather than dividing by zero. A data file with
        // such weights is already reported when it is read; this is an empty configuration.
        Engine::Log::Warning("Drop loot weights add up to no chance at all: every package gives gems");
        _gemsProb = 1;
        _x600Prob = 0;
    }
    StartSpawning();
}

void DropLootController::Dispose() {
    Utils::RoutineRunner::StopRoutine(_spawnCo);
    _spawnCo = {};
    // Unsubscribed first: a drone destroyed now must not start the spawning again.
    auto drones = std::move(_drones);
    _drones.clear();
    for (auto& [ref, listener] : drones) {
        if (DroneController* drone = ref.Get()) {
            drone->OnDestroying().Remove(listener);
            drone->Destroy();
        }
    }
}

DroneController* DropLootController::LiveDrone(size_t index) const {
    return index < _drones.size() ? _drones[index].first.Get() : nullptr;
}

void DropLootController::StartSpawning() {
    if (!_spawnCo.IsRunning()) {
        _spawnCo = Utils::RoutineRunner::StartRoutine(SpawnCo());
    }
}

Engine::Routine DropLootController::SpawnCo() {
    const DroneSettings& settings = _config->DroneSettings();
    while (true) {
        co_await Engine::WaitForSeconds{settings.SpawnIntervalSeconds()};
        // 1..98: a chance of 98 or more always spawns, 0 never does.
        const int draw = Utils::GameRandom::Range(1, 99);
        if (settings.SpawnProbPercent() >= draw) {
            _spawnCo = {};
            SpawnDrone();
            co_return;
        }
    }
}

void DropLootController::SpawnDrone() {
    DroneSpawner* spawner = DroneSpawner::Instance();
    DroneController* drone = spawner ? spawner->Spawn() : nullptr;
    if (drone == nullptr) {
        if (spawner == nullptr) {
            Engine::Log::Error("Unable to spawn a drone: the scene has no DroneSpawner");
        }
        // Try again after the next interval rather than never again.
        StartSpawning();
        return;
    }
    drone->Init(_config->DroneSettings());
    drone->StartFlyingAround();
    Sound::SoundPlayController::Instance().PlaySound(Sound::SoundType::DroneSpawn);
    const Engine::ListenerId listener =
        drone->OnDestroying().Add([this, drone] { DroneDestroyingCallback(drone); });
    _drones.emplace_back(drone, listener);
}

void DropLootController::DroneDestroyingCallback(DroneController* drone) {
    std::erase_if(_drones, [drone](const auto& entry) { return entry.first.Get() == drone || !entry.first; });
    StartSpawning();
}

void DropLootController::ReceiveLoot(Engine::Transform* lootPivot) {
    if (_config == nullptr) {
        Engine::Log::Error("Unable to open a package: DropLootController is not initialized");
        return;
    }
    const float r = Utils::GameRandom::Value();
    if (!PassiveEarning::PassiveEarningController::Instance().IsAnyInvstmentBought() || r <= _gemsProb) {
        GemsOutcome(lootPivot);
    } else if (r <= _gemsProb + _x600Prob) {
        BoostOutcome(lootPivot, _config->InvestmentsX600Boost(), true);
    } else {
        BoostOutcome(lootPivot, _config->InvestmentsX30Boost(), false);
    }
}

void DropLootController::GemsOutcome(Engine::Transform* pivot) {
    if (_data->GemsReceivedCount() >= _config->GemDropsLimit()) {
        OverLimitOutcome(pivot);
        return;
    }
    const int gems = Utils::GameRandom::Range(_config->MinGem(), _config->MaxGem());
    _data->SetGemsReceivedCount(_data->GemsReceivedCount() + 1);
    Currencies::Wallet::AddGems(Engine::Decimal(gems));
    const std::string text =
        fmt::format("Today`s unboxed gems: {0}/{1}", _data->GemsReceivedCount(), _config->GemDropsLimit());
    _announcer->GemsReceived(pivot, gems, text);
}

void DropLootController::OverLimitOutcome(Engine::Transform* pivot) {
    const Boosts::BoostItemConfig* boost = _config->GemsOverLimitBoost();
    if (boost == nullptr) {
        Engine::Log::Error("Unable to give the over-limit boost: none is configured");
        return;
    }
    auto& boosts = Boosts::BoostsController::Instance();
    // The new boost starts a full duration: a running one of the same type ends first.
    if (boosts.IsBoostActive(boost->BoostType())) {
        boosts.DeactivateBoost(*boost);
    }
    std::string text = boost->Name() + " boost activated";
    if (boost->DurationType() == Boosts::BoostDurationType::TimeLimit) {
        const int minutes = static_cast<int>(std::nearbyint(boost->DurationTimeHours() * 60.0f));
        text += fmt::format("\n for {0} minutes", minutes);
    }
    _announcer->PlaneTextBonus(pivot, text);
    boosts.ActivateBoost(*boost);
}

void DropLootController::BoostOutcome(Engine::Transform* pivot, const Boosts::BoostItemConfig* boost,
                                      bool lotOfCoins) {
    if (boost == nullptr) {
        Engine::Log::Error("Unable to give the drone's boost: none is configured");
        return;
    }
    if (lotOfCoins) {
        _announcer->LotOfCoinsReceived(pivot, boost->Name());
    } else {
        _announcer->CoinsReceived(pivot, boost->Name());
    }
    Boosts::BoostsController::Instance().ActivateBoost(*boost);
}

}  // namespace Brisko::Game::Logic::DropLoot
