/*
 * Drives the two coin effects through a particle system looked up in Awake. When none is found the
 * error is logged there and later calls do nothing, while IsPlaying answers false.
 */
#include "touch/CoinEffects.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace Brisko::Game::Logic::TapVisualization {

namespace {

Engine::ParticleSystem* FindSystem(Engine::Component& owner, const char* what) {
    auto* system = owner.GetComponent<Engine::ParticleSystem>();
    if (system == nullptr) {
        Engine::Log::ErrorFormat("{0}: the effect template has no particle system on its root", what);
    }
    return system;
}

}  // namespace

void TapCoinsPS::Awake() {
    _coinsPS = FindSystem(*this, "TapCoinsPS");
}

void TapCoinsPS::Play(float emission) {
    if (!_coinsPS) {
        return;
    }
    _coinsPS->SetEmissionRateOverTime(emission);
    // Starts only an idle system; a running one has already taken the new rate.
    if (!_coinsPS->IsPlaying()) {
        _coinsPS->Play();
    }
}

void TapCoinsPS::Stop() {
    if (_coinsPS) {
        _coinsPS->Stop();
    }
}

void TapCoinsPS::Burst(int count) {
    if (_coinsPS) {
        _coinsPS->Emit(count);
    }
}

bool TapCoinsPS::IsPlaying() const {
    return _coinsPS && _coinsPS->IsPlaying();
}

void DroppedCoinsPS::Awake() {
    _ps = FindSystem(*this, "DroppedCoinsPS");
}

void DroppedCoinsPS::Play(int particlesAmount) {
    if (!_ps) {
        return;
    }
    // One number is both cap and rate: 30 allows 30 live coins and emits them in about a second.
    _ps->SetMaxParticles(particlesAmount);
    _ps->SetEmissionRateOverTime(static_cast<float>(particlesAmount));
    _ps->SetStopAction(Engine::ParticleSystemStopAction::Disable);
    // The stop action may have switched the object off after an earlier burst, and an inactive
    // object plays nothing, so it is activated before Play.
    if (!GetGameObject()->ActiveSelf()) {
        GetGameObject()->SetActive(true);
    }
    _ps->Play();
}

void DroppedCoinsPS::Stop() {
    if (_ps) {
        _ps->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

bool DroppedCoinsPS::IsPlaying() const {
    return _ps && _ps->IsPlaying();
}

}  // namespace Brisko::Game::Logic::TapVisualization
