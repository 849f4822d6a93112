#pragma once
// The components on the roots of the two coin effect templates: each finds the particle system on its own
// object when it is created and drives it. TapCoinsPS is the fountain at the house while the player taps;
// DroppedCoinsPS is the burst of falling coins that goes with a coin reward.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/world/ParticleSystem.h"

namespace Brisko::Game::Logic::TapVisualization {

class TapCoinsPS : public Engine::Component {
public:
    // Emits `emission` particles per second; a playing fountain keeps running with the new rate.
    void Play(float emission);
    // Ends the emission; coins already out finish their flight.
    void Stop();
    // Throws `count` coins now, playing or not.
    void Burst(int count);
    bool IsPlaying() const;
    Engine::ParticleSystem* System() const { return _coinsPS.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::ParticleSystem> _coinsPS;
};

class DroppedCoinsPS : public Engine::Component {
public:
    // At most `particlesAmount` coins, emitted at that many a second; the object switches itself off when
    // the burst is over, and on again for the next one.
    void Play(int particlesAmount);
    // Stops and clears every coin at once (children included).
    void Stop();
    bool IsPlaying() const;
    Engine::ParticleSystem* System() const { return _ps.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::ParticleSystem> _ps;
};

}  // namespace Brisko::Game::Logic::TapVisualization
