#pragma once
// The physics world of the current runtime: ray and line casts against colliders, and fixed-step
// simulation of rigid bodies (gravity, pushing dynamic bodies out of solid colliders) with trigger and
// collision notifications delivered to the components of both objects.
//
// It installs itself into the runtime as a system the first time a collider or body is enabled, and steps
// on the runtime's fixed steps (before the components' FixedUpdate). Queries see the colliders as they
// stood at the start of the current frame or fixed step, whichever is later (SyncTransforms() refreshes
// them at once, after moving things and querying in the same frame).
//
// Contact rules: triggers report overlaps with any collider when at least one of the two belongs to a
// rigid body (kinematic or not); solid pairs collide when at least one is a dynamic body. Colliders of
// one body never interact. A pair can be told to ignore each other (IgnoreCollision); that lasts while
// both stay enabled.

#include "engine/runtime/Runtime.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "engine/world/ColliderShape.h"
#include "engine/world/Ray.h"
#include "engine/world/RaycastHit.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // follow Physics::QueriesHitTriggers()
    Ignore,
    Collide,
};

class Physics : public ISystem {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Two colliders, the lower address first.
    using Pair = std::pair<Collider*, Collider*>;

    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The current runtime's world, created (and added to the runtime's systems) on first use.
    static Physics& Instance();
    // nullptr when the current runtime has no physics world yet (or there is no runtime).
    static Physics* TryInstance();

    // The nearest collider the ray enters within maxDistance, on a layer of the mask.
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Default (0, -9.81, 0).
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    // Whether queries hit triggers by default (true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SyncTransforms();

    void FixedStep(double dt) override;

    // Bookkeeping for colliders and bodies (called from their OnEnable/OnDisable).
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void MarkDirty() { _dirty = true; }
    size_t ColliderCount() const { return _entries.size(); }
    size_t BodyCount() const { return _bodies.size(); }

private:
    struct Entry {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;  // attached body, refreshed at every sync
        ColliderShape shape;
        int layerBit = 1;
        bool trigger = false;
        bool live = false;  // false while the collider or an object above it is being destroyed
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct PendingEvent {
        EventKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void Sync();
    Matrix4x4 WorldMatrix(const Transform* transform);
    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    bool Ignored(const Collider* a, const Collider* b) const;
    void StepBody(Rigidbody* body, float dt, std::vector<Pair>& triggers, std::vector<Pair>& contacts);
    void CollectTriggers(size_t entryIndex, std::vector<Pair>& triggers) const;
    static void AddPair(std::vector<Pair>& pairs, Collider* a, Collider* b);
    static void Deliver(const PendingEvent& event);

    Runtime* _runtime = nullptr;
    std::vector<Entry> _entries;
    std::vector<Rigidbody*> _bodies;
    std::vector<Pair> _ignored;
    std::vector<Pair> _triggerPairs;
    std::vector<Pair> _contactPairs;
    std::vector<std::pair<const Transform*, Matrix4x4>> _matrixCache;
    Vector3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    bool _dirty = true;
    long long _syncFrame = -1;
    long long _syncStep = -1;
    long long _stepCount = 0;
};

}  // namespace Engine
