#include "economy/DropLootController.h"

#include "core/DataStorage.h"
#include "core/Helpers.h"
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
#include <algorithm>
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
    for (auto& [ref, destroying] : drones) {
        destroying.End();
        if (DroneController* drone = ref.Get()) {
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

Engine::Routine<> DropLootController::SpawnCo() {
    const DroneSettings& settings = _config->DroneSettings();
    while (true) {
        co_await Engine::WaitForSeconds{settings.SpawnIntervalSeconds()};
        // 1..98: a chance of 98 or more always spawns, 0 never does.
        const int draw = Utils::GameRandom::Range(1, 99);
        if (settings.SpawnProbPercent() >= draw) {
            // Let go of this ending routine first, so SpawnDrone can start the next one.
            _spawnCo.Detach();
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
    _drones.emplace_back(drone,
                         drone->OnDestroying().Subscribe([this, drone] { DroneDestroyingCallback(drone); }));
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
    // A reward changes several records (coins and the day's count, or the boosts): kept together.
    Storage::DataStorage::Action action;
    const float r = Utils::GameRandom::Value();
    if (!PassiveEarning::PassiveEarningController::Instance().IsAnyInvstmentBought() || r <= _gemsProb) {
        CoinsOutcome(lootPivot);
    } else if (r <= _gemsProb + _x600Prob) {
        BoostOutcome(lootPivot, _config->InvestmentsX600Boost(), true);
    } else {
        BoostOutcome(lootPivot, _config->InvestmentsX30Boost(), false);
    }
}

// Drones bring the game's own coins: the gem balances are the player's chain tokens, which the game
// cannot add to. A package is worth some minutes of the investments' income, so it keeps mattering.
void DropLootController::CoinsOutcome(Engine::Transform* pivot) {
    if (_data->GemsReceivedCount() >= _config->GemDropsLimit()) {
        OverLimitOutcome(pivot);
        return;
    }
    const float seconds =
        Utils::GameRandom::Range(_config->MinPackageSeconds(), _config->MaxPackageSeconds());
    const Engine::Decimal income =
        PassiveEarning::PassiveEarningController::Instance().GetTotalEarningSpeed();
    const Engine::Decimal coins =
        std::max(Engine::Decimal(_config->MinPackageCoins()),
                 Engine::Decimal::Round(income * Engine::Decimal::FromFloat(seconds)));
    _data->SetGemsReceivedCount(_data->GemsReceivedCount() + 1);
    Currencies::Wallet::AddBonusTapCoins(coins);
    const std::string text =
        fmt::format("+{0} coins\nToday`s unboxed packages: {1}/{2}", Utils::Helpers::FormatAmount(coins),
                    _data->GemsReceivedCount(), _config->GemDropsLimit());
    _announcer->CoinsReceived(pivot, text);
}

namespace {

// The real length of a boost: whole seconds below a minute (0.005 hours is "18 seconds", not "0 minutes"),
// whole minutes from there on.
std::string DurationText(float hours) {
    const double seconds = std::nearbyint(static_cast<double>(hours) * 3600.0);
    if (seconds < 60) {
        return fmt::format("{0} seconds", static_cast<long long>(seconds));
    }
    return fmt::format("{0} minutes", static_cast<long long>(std::nearbyint(hours * 60.0f)));
}

}  // namespace

// The reward never takes away a boost the player holds (perhaps one paid for in the shop): a running
// time-limited one of the same type lasts the reward's duration longer, otherwise the reward runs beside
// whatever is active. A reward for good is granted only while none of its type is active, as reinvestment
// does.
void DropLootController::OverLimitOutcome(Engine::Transform* pivot) {
    const Boosts::BoostItemConfig* boost = _config->GemsOverLimitBoost();
    if (boost == nullptr) {
        Engine::Log::Error("Unable to give the over-limit boost: none is configured");
        return;
    }
    auto& boosts = Boosts::BoostsController::Instance();
    const bool timeLimited = boost->DurationType() == Boosts::BoostDurationType::TimeLimit;
    const bool extended = timeLimited && boosts.ExtendBoost(*boost);
    std::string text = boost->Name() + (extended ? " boost extended" : " boost activated");
    if (timeLimited) {
        text += (extended ? "\n by " : "\n for ") + DurationText(boost->DurationTimeHours());
    }
    _announcer->PlaneTextBonus(pivot, text);
    if (!extended && (timeLimited || !boosts.IsBoostActive(boost->BoostType()))) {
        boosts.ActivateBoost(*boost);
    }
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
