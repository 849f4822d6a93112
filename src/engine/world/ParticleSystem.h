#pragma once
// A particle effect simulated on frames. While playing it emits EmissionRateOverTime particles per second
// (up to MaxParticles alive); each starts with a lifetime, speed, size, rotation and colour drawn from the
// start ranges, moves from the emitter shape and falls with GravityModifier times the world's gravity.
// Stop() ends the emission and lets live particles finish (IsPlaying() is false from then on, IsAlive()
// stays true until the last one dies); Clear() removes the live particles at once. A non-looping system
// stops by itself after Duration seconds. When a stopped system has no particles left, its stop action
// runs once: deactivate or destroy its object. Drawn by the WorldRenderSystem as camera-facing quads or
// as small meshes.

#include "engine/base/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopAction { None, Disable, Destroy };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
// Cones open along the object's local +y axis (up, for fountains); spheres emit outwards.
enum class ParticleSystemShape { Point, Cone, Sphere };
enum class ParticleSystemRenderMode { Billboard, Mesh };

// A value drawn uniformly between two constants (equal constants give that constant).
struct ParticleRange {
    float min = 0;
    float max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float constant)
        : min(constant), max(constant) {}  // NOLINT: a constant is a range
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color color;

    float Age01() const { return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1; }
};

class ParticleSystem : public Component {
public:
    ParticleSystem();

    // Main settings.
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    ParticleRange StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(ParticleRange seconds);
    ParticleRange StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(ParticleRange speed) { _startSpeed = speed; }
    ParticleRange StartSize() const { return _startSize; }
    void SetStartSize(ParticleRange size) { _startSize = size; }
    ParticleRange StartRotation() const { return _startRotation; }
    void SetStartRotation(ParticleRange degrees) { _startRotation = degrees; }
    ParticleRange AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(ParticleRange degreesPerSecond) { _angularVelocity = degreesPerSecond; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    ParticleSystemSimulationSpace SimulationSpace() const { return _space; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { _space = space; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    ParticleSystemStopAction StopAction() const { return _stopAction; }
    void SetStopAction(ParticleSystemStopAction action) { _stopAction = action; }

    // Emission and shape.
    float EmissionRateOverTime() const { return _rate; }
    void SetEmissionRateOverTime(float particlesPerSecond);
    ParticleSystemShape Shape() const { return _shape; }
    void SetShape(ParticleSystemShape shape) { _shape = shape; }
    float ShapeAngle() const { return _shapeAngle; }
    void SetShapeAngle(float degrees) { _shapeAngle = std::clamp(degrees, 0.0f, 90.0f); }
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float radius) { _shapeRadius = std::max(0.0f, radius); }

    // Over the lifetime: fade the alpha to 0, and scale the size to this factor at the end (1: constant).
    bool FadeOut() const { return _fadeOut; }
    void SetFadeOut(bool fade) { _fadeOut = fade; }
    float EndSizeFactor() const { return _endSize; }
    void SetEndSizeFactor(float factor) { _endSize = std::max(0.0f, factor); }

    // Drawing.
    ParticleSystemRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(ParticleSystemRenderMode mode) { _renderMode = mode; }
    PrimitiveType RenderMesh() const { return _renderMesh; }
    void SetRenderMesh(PrimitiveType mesh) {
        _renderMesh = mesh;
        _customMesh.reset();
    }
    // A mesh of the effect's own in place of a primitive (nullptr goes back to the primitive).
    void SetRenderMesh(std::shared_ptr<const Mesh> mesh) { _customMesh = std::move(mesh); }
    // What mesh particles are drawn with.
    std::shared_ptr<const Mesh> RenderMeshData() const {
        return _customMesh ? _customMesh : Mesh::Shared(_renderMesh);
    }
    // Mesh particles are scaled by size times this (a flat cylinder makes a coin).
    Vector3 RenderMeshScale() const { return _renderMeshScale; }
    void SetRenderMeshScale(Vector3 scale) { _renderMeshScale = scale; }
    // Turns the mesh before its spin about the vertical axis (a coin stood on its edge flips as it spins).
    Quaternion RenderMeshRotation() const { return _renderMeshRotation; }
    void SetRenderMeshRotation(Quaternion rotation) { _renderMeshRotation = rotation; }

    // Control. withChildren also drives the particle systems on the objects below.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits this many particles now (within MaxParticles), playing or not.
    void Emit(int count);
    // Advances the effect; Update calls it with the frame time.
    void Simulate(float deltaTime);
    void SetRandomSeed(std::uint32_t seed) { _random = seed != 0 ? seed : 1; }

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing; }
    bool IsStopped() const { return !_playing && _particles.empty(); }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds since Play (wrapping at Duration when looping).
    float PlaybackTime() const { return _time; }
    Vector3 WorldPosition(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    Color CurrentColor(const Particle& particle) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    float Draw(ParticleRange range);
    void EmitOne();
    void CheckStopAction();

    std::vector<Particle> _particles;
    float _duration = 5;
    bool _loop = true;
    ParticleRange _startLifetime{5};
    ParticleRange _startSpeed{5};
    ParticleRange _startSize{1};
    ParticleRange _startRotation{0};
    ParticleRange _angularVelocity{0};
    Color _startColor = Color::White();
    float _gravityModifier = 0;
    int _maxParticles = 1000;
    ParticleSystemSimulationSpace _space = ParticleSystemSimulationSpace::Local;
    bool _playOnAwake = true;
    ParticleSystemStopAction _stopAction = ParticleSystemStopAction::None;
    float _rate = 10;
    ParticleSystemShape _shape = ParticleSystemShape::Cone;
    float _shapeAngle = 25;
    float _shapeRadius = 0.1f;
    bool _fadeOut = false;
    float _endSize = 1;
    ParticleSystemRenderMode _renderMode = ParticleSystemRenderMode::Billboard;
    PrimitiveType _renderMesh = PrimitiveType::Sphere;
    std::shared_ptr<const Mesh> _customMesh;
    Vector3 _renderMeshScale = Vector3::One();
    Quaternion _renderMeshRotation;

    bool _playing = false;
    bool _stopPending = false;  // a stop action is due once the last particle is gone
    float _time = 0;
    double _emitCarry = 0;
    std::uint32_t _random;
};

}  // namespace Engine
