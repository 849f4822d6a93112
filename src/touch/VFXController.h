#pragma once
// Owns the game's two coin effects: the fountain at the house while the player taps, and the burst of
// falling coins that goes with a coin reward. Each is built from its template on first use and reused.

#include "core/SingletonPersistent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "touch/CoinEffects.h"

namespace Brisko::Game::Logic::TapVisualization {

class VFXController : public Utils::SceneSingleton<VFXController> {
public:
    VFXController(Engine::Prefab droppedCoinsPSPrefab, Engine::Prefab tapCoinsPSPrefab)
        : _droppedCoinsPSPrefab(std::move(droppedCoinsPSPrefab)),
          _tapCoinsPSPrefab(std::move(tapCoinsPSPrefab)) {}

    // The fountain lives under `pivot` (built there on first use) and emits `emission` coins a second.
    void PlayCoinsTapPS(float emission, Engine::Transform* pivot);
    void StopCoinsTapPS();
    // Throws `count` coins from the fountain at once (a paying tap), whether it is emitting or not.
    void BurstCoinsTapPS(int count, Engine::Transform* pivot);
    // The burst is built at `pivot` (the scene root without one) on first use and then stays at that place.
    void PlayDropCoinsPS(int particlesAmount, Engine::Transform* pivot);
    void StopDropCoinsPS();

    TapCoinsPS* TapCoins() const { return _tapCoinsPS.Get(); }
    DroppedCoinsPS* DroppedCoins() const { return _droppedCoinsPS.Get(); }

private:
    TapCoinsPS* TapCoinsAt(Engine::Transform* pivot);
    template <class T>
    T* Build(const Engine::Prefab& prefab, Engine::Transform* parent);

    Engine::Prefab _droppedCoinsPSPrefab;
    Engine::Prefab _tapCoinsPSPrefab;
    Engine::Ref<DroppedCoinsPS> _droppedCoinsPS;
    Engine::Ref<TapCoinsPS> _tapCoinsPS;
};

}  // namespace Brisko::Game::Logic::TapVisualization
