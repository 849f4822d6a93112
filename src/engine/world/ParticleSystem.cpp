/*
 * Simulates a particle effect: Update advances it by the frame time, ageing and moving live
 * particles first, then emitting new ones, then running the stop action once nothing is left. Play
 * and Stop only switch timed emission, so particles already born live out their time unless
 * cleared. Positions are stored in the chosen simulation space, and WorldPosition converts them
 * when read. All randomness comes from one generator state per system, so the order of draws
 * decides how an effect looks.
 */
#include "engine/world/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/Physics.h"
#include "engine/world/WorldRenderSystem.h"

#include <cmath>

namespace Engine {

namespace {

// Seeds differ per system but repeat from run to run, so effects (and tests) are reproducible.
struct SeedCounter {
    std::uint32_t next = 0x9E3779B9u;
};

}  // namespace

ParticleSystem::ParticleSystem() {
    std::uint32_t seed = 0x12345u;
    // Each system built under one runtime takes the next seed of its counter; without a runtime
    // all get the same fixed seed.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        auto& counter = runtime->Local<SeedCounter>();
        counter.next = counter.next * 1664525u + 1013904223u;
        seed = counter.next;
    }
    // Zero would stay zero through every xorshift step.
    _random = seed != 0 ? seed : 1;
}

void ParticleSystem::SetDuration(float seconds) {
    // Written as a negated comparison so that NaN fails too. A duration above zero is also what
    // the fmod in Simulate needs when looping.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::ErrorFormat("Particle system duration must be positive, got {0}; the value is ignored", seconds);
        return;
    }
    _duration = seconds;
}

void ParticleSystem::SetStartLifetime(ParticleRange seconds) {
    if (!(seconds.min >= 0) || !(seconds.max >= 0) || !std::isfinite(seconds.min) ||
        !std::isfinite(seconds.max)) {
        Log::Error("Particle lifetimes must be zero or positive; the value is ignored");
        return;
    }
    _startLifetime = seconds;
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0) {
        Log::ErrorFormat("Particle system maximum must not be negative, got {0}; 0 is used", count);
        count = 0;
    }
    _maxParticles = count;
    if (static_cast<int>(_particles.size()) > _maxParticles) {
        // Particles are kept in order of birth, so the newest are cut.
        _particles.resize(static_cast<size_t>(_maxParticles));
    }
}

void ParticleSystem::SetEmissionRateOverTime(float particlesPerSecond) {
    if (!(particlesPerSecond >= 0) || !std::isfinite(particlesPerSecond)) {
        Log::ErrorFormat("Particle emission rate must be zero or positive, got {0}; 0 is used",
                         particlesPerSecond);
        particlesPerSecond = 0;
    }
    _rate = particlesPerSecond;
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and good enough for effects.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Draw(ParticleRange range) {
    return range.min == range.max ? range.min : Lerp(range.min, range.max, Random01());
}

void ParticleSystem::EmitOne() {
    Particle p;
    Vector3 direction{0, 1, 0};
    Vector3 origin;
    auto randomDirection = [&] {
        // Uniform height and uniform angle spread the directions evenly over the sphere; drawing
        // two uniform angles would crowd the poles.
        float z = Random01() * 2 - 1;
        float a = Random01() * 2 * Pi;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vector3{r * std::cos(a), z, r * std::sin(a)};
    };
    switch (_shape) {
        case ParticleSystemShape::Point:
            direction = randomDirection();
            break;
        case ParticleSystemShape::Sphere:
            direction = randomDirection();
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, and
            // that inner ball holds an eighth of the volume. The cone below uses a square root for
            // its disc likewise.
            origin = direction * (_shapeRadius * std::cbrt(Random01()));
            break;
        case ParticleSystemShape::Cone: {
            float a = Random01() * 2 * Pi;
            float r = _shapeRadius * std::sqrt(Random01());
            origin = {r * std::cos(a), 0, r * std::sin(a)};
            // Uniform over the spherical cap within the cone's angle.
            float cosMax = std::cos(_shapeAngle * Deg2Rad);
            float cosT = 1 - Random01() * (1 - cosMax);
            float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
            float b = Random01() * 2 * Pi;
            direction = {sinT * std::cos(b), cosT, sinT * std::sin(b)};
            break;
        }
    }
    const float speed = Draw(_startSpeed);
    p.velocity = direction * speed;
    p.position = origin;
    // World particles take the object's place and rotation only at birth and do not follow it
    // later.
    if (_space == ParticleSystemSimulationSpace::World && GetTransform() != nullptr) {
        p.position = GetTransform()->TransformPoint(origin);
        p.velocity = GetTransform()->TransformDirection(p.velocity);
    }
    p.startLifetime = Draw(_startLifetime);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Draw(_startSize);
    p.rotation = Draw(_startRotation);
    p.angularVelocity = Draw(_angularVelocity);
    p.color = _startColor;
    // A lifetime of zero adds nothing, so the loops that call this are bounded by their count as
    // well as by the maximum.
    if (p.startLifetime > 0) {
        _particles.push_back(p);
        Redraw::Moving(Redraw::World);
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
        EmitOne();
    }
}

void ParticleSystem::Play(bool withChildren) {
    // A system already playing keeps its clock and carry, so a repeated call does not restart it;
    // either way a waiting stop action is called off.
    if (!_playing) {
        _playing = true;
        _time = 0;
        _emitCarry = 0;
    }
    _stopPending = false;
    if (withChildren && GetGameObject() != nullptr) {
        for (ParticleSystem* child : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
            if (child != this) {
                child->Play(false);
            }
        }
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    // Only a running system arms the stop action, so a second call does not trigger it again. The
    // action itself waits for the next Simulate, even when the particles are cleared here.
    if (_playing) {
        _playing = false;
        _stopPending = true;
    }
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        _particles.clear();
        Redraw::Moving(Redraw::World);
    }
    if (withChildren && GetGameObject() != nullptr) {
        for (ParticleSystem* child : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
            if (child != this) {
                child->Stop(false, behavior);
            }
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    Redraw::Moving(Redraw::World);
    if (withChildren && GetGameObject() != nullptr) {
        for (ParticleSystem* child : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
            if (child != this) {
                child->Clear(false);
            }
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    const float dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0f;

    // Age and move what is alive first; particles born this frame start fresh.
    Vector3 gravity = Physics::Gravity() * _gravityModifier;
    if (_space == ParticleSystemSimulationSpace::Local && GetTransform() != nullptr &&
        _gravityModifier != 0) {
        // World gravity is turned into the object's frame, so local particles still fall along it
        // in the world.
        gravity = GetTransform()->Rotation().Inverse() * gravity;
    }
    // Survivors are moved down over the dead in place; kept never passes i, so nothing unread is
    // overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (_playing) {
        float emitting = dt;
        _time += dt;
        bool ended = false;
        if (!_loop && _time >= _duration) {
            // Emits only for the part of the step before the end. With a duration of 5, a step of
            // 0.5 that takes the time from 4.8 to 5.3 emits for 0.2.
            emitting = std::max(0.0f, dt - (_time - _duration));
            ended = true;
        } else if (_loop && _time >= _duration) {
            _time = std::fmod(_time, _duration);
        }
        _emitCarry += static_cast<double>(_rate) * emitting;
        // A hair of tolerance so that a rate of 10 over sixty 1/60 s frames gives 10, not 9.
        const int count = static_cast<int>(std::floor(_emitCarry + 1e-6));
        // The fraction carries over to the next step, but particles beyond the maximum are lost:
        // the whole count is subtracted whether or not there is room.
        _emitCarry = std::max(0.0, _emitCarry - count);
        for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
            EmitOne();
        }
        if (ended) {
            _playing = false;
            _stopPending = true;
        }
    }
    CheckStopAction();
}

void ParticleSystem::CheckStopAction() {
    if (!_stopPending || _playing || !_particles.empty()) {
        return;
    }
    // Cleared before acting, so one stop brings one action.
    _stopPending = false;
    switch (_stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            if (GetGameObject() != nullptr) {
                GetGameObject()->SetActive(false);
            }
            break;
        case ParticleSystemStopAction::Destroy:
            if (GetGameObject() != nullptr) {
                GameObject::Destroy(GetGameObject());
            }
            break;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (_space == ParticleSystemSimulationSpace::World || GetTransform() == nullptr) {
        return particle.position;
    }
    return GetTransform()->TransformPoint(particle.position);
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    // A start size of 2 and an end size factor of 0.5 give 1.5 when Age01 is 0.5.
    return particle.startSize * Lerp(1, _endSize, particle.Age01());
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    Color c = particle.color;
    if (_fadeOut) {
        c.a *= 1 - particle.Age01();
    }
    return c;
}

void ParticleSystem::OnEnable() {
    WorldRenderSystem::Instance().Register(this);
    if (_playOnAwake) {
        Play(false);
    }
}

// Playing state and particles are left as they are; if it was playing, the Play in OnEnable does
// not reset its clock.
void ParticleSystem::OnDisable() {
    if (WorldRenderSystem* renderer = WorldRenderSystem::TryInstance()) {
        renderer->Unregister(this);
    }
}

void ParticleSystem::Update() {
    const size_t before = ParticleCount();
    Simulate(Time::DeltaTime());
    // Live particles move every frame, and the frame after the last one died must not show it.
    if (before > 0 || ParticleCount() > 0) {
        Redraw::Moving(Redraw::World);
    }
}

}  // namespace Engine
