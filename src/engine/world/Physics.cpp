/*
 * Answers ray and segment queries and moves rigid bodies against one flat list of collider
 * entries, each caching a world-space shape, a layer bit and the attached body. Sync() rebuilds
 * those entries when they are stale, so queries and steps work from a snapshot and not from live
 * transforms. A fixed step refreshes the snapshot, moves the dynamic bodies one after another,
 * gathers overlapping pairs, compares them with the previous step's pairs and only then notifies
 * components. Colliders and bodies are held as raw pointers, so they must be unregistered before
 * they die.
 */
#include "engine/world/Physics.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/world/Collider.h"
#include "engine/world/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace Engine {

namespace {

// Per-runtime slot for the world. The pointer stays empty until Instance() fills it, which is how
// TryInstance() can report that there is no world yet.
struct PhysicsHolder {
    std::unique_ptr<Physics> physics;
};

// Share of the tangential speed a contact removes per unit of normal speed it stops (a simple friction).
constexpr float Friction = 0.5f;
// Most sub-steps one body takes in a fixed step (fast bodies are split so they cannot pass through thin
// colliders; beyond this the body may tunnel, which only happens for absurd speeds).
constexpr int MaxSubSteps = 64;

// False for NaN as well as for either infinity in any component.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Gives a pair one canonical form, so (a, b) and (b, a) compare equal in the lists. std::less is
// used because a plain < on unrelated pointers has no guaranteed order.
Physics::Pair Ordered(Collider* a, Collider* b) {
    return std::less<Collider*>()(a, b) ? Physics::Pair{a, b} : Physics::Pair{b, a};
}

// Compares both members in order, so p must come from Ordered(), as the stored pairs do.
bool Contains(const std::vector<Physics::Pair>& pairs, const Physics::Pair& p) {
    return std::find(pairs.begin(), pairs.end(), p) != pairs.end();
}

// Moves the box, sphere and bounds centres together, whichever kind the shape is, so they stay
// consistent. This replaces recomputing the shape only for a pure translation; a rotation or scale
// needs a new Sync().
void Translate(ColliderShape& shape, Vector3 d) {
    shape.box.center += d;
    shape.sphere.center += d;
    shape.bounds.center += d;
}

// A destroy request on a parent object also counts, so the whole chain up to the root is checked,
// as Sync() does for an entry's live flag.
bool BeingDestroyed(const Component* component) {
    if (component->IsDestroyRequested()) {
        return true;
    }
    for (const GameObject* o = component->GetGameObject(); o != nullptr; o = o->Parent()) {
        if (o->IsDestroyRequested()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The runtime is remembered so that the destructor removes the system from the same one, whichever
// runtime is current by then.
Physics::Physics() : _runtime(&Runtime::Current()) {
    _runtime->AddSystem(this);
}

Physics::~Physics() {
    _runtime->RemoveSystem(this);
}

Physics& Physics::Instance() {
    auto& holder = RuntimeLocal<PhysicsHolder>();
    if (!holder.physics) {
        holder.physics = std::make_unique<Physics>();
    }
    return *holder.physics;
}

Physics* Physics::TryInstance() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Local<PhysicsHolder>().physics.get() : nullptr;
}

// Registering the same collider twice keeps one entry.
void Physics::Register(Collider* collider) {
    for (const Entry& e : _entries) {
        if (e.collider == collider) {
            return;
        }
    }
    // A new entry starts with live false and no shape computed, so it takes part in nothing until
    // the next Sync() fills it in.
    Entry entry;
    entry.collider = collider;
    _entries.push_back(entry);
    _dirty = true;
}

// Each list that holds the raw pointer is purged. A pair left behind could otherwise match an
// unrelated collider allocated later at the same address.
void Physics::Unregister(Collider* collider) {
    std::erase_if(_entries, [&](const Entry& e) { return e.collider == collider; });
    auto involves = [&](const Pair& p) { return p.first == collider || p.second == collider; };
    // Pairs end silently with the collider (no exit notification), and so does any ignore setting.
    std::erase_if(_ignored, involves);
    std::erase_if(_triggerPairs, involves);
    std::erase_if(_contactPairs, involves);
    _dirty = true;
}

void Physics::Register(Rigidbody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) {
        _bodies.push_back(body);
    }
    _dirty = true;
}

// Entries drop the pointer at once instead of waiting for the next Sync(), which may then attach
// them to a body higher up the hierarchy.
void Physics::Unregister(Rigidbody* body) {
    std::erase(_bodies, body);
    for (Entry& e : _entries) {
        if (e.body == body) {
            e.body = nullptr;
        }
    }
    _dirty = true;
}

// Multiplies local matrices from the root down by recursion and caches each result, so siblings
// reuse their parent's matrix. Cached values hold until the next Sync() clears them; a transform
// moved in between still returns its old matrix.
Matrix4x4 Physics::WorldMatrix(const Transform* transform) {
    for (const auto& [t, m] : _matrixCache) {
        if (t == transform) {
            return m;
        }
    }
    Matrix4x4 local = transform->LocalMatrix();
    Matrix4x4 world = local;
    if (const Transform* parent = transform->Parent()) {
        world = WorldMatrix(parent) * local;
    }
    _matrixCache.emplace_back(transform, world);
    return world;
}

void Physics::Sync() {
    const long long frame = _runtime->Time().frameCount;
    // Both counters are compared because either can advance alone: a frame may pass without a
    // fixed step, and one frame may hold several steps.
    if (!_dirty && _syncFrame == frame && _syncStep == _stepCount) {
        return;
    }
    // World matrices of shared parents (the house, a drone) are computed once per sync.
    _matrixCache.clear();
    for (Entry& e : _entries) {
        Collider* c = e.collider;
        GameObject* owner = c->GetGameObject();
        e.trigger = c->IsTrigger();
        const int layer = owner->Layer();
        // Layer 2 gives bit 4. A layer outside 0 to 31 gives 0, which matches no mask, not even
        // AllLayers.
        e.layerBit = layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
        e.live = !c->IsDestroyRequested();
        e.body = nullptr;
        // The nearest registered body wins, starting with the collider's own object. The walk goes
        // on after a body is found, because a destroy request further up must still clear the live
        // flag.
        for (const GameObject* o = owner; o != nullptr; o = o->Parent()) {
            if (o->IsDestroyRequested()) {
                e.live = false;
            }
            if (e.body == nullptr) {
                for (Rigidbody* b : _bodies) {
                    if (b->GetGameObject() == o) {
                        e.body = b;
                        break;
                    }
                }
            }
        }
        e.shape = c->ComputeShape(WorldMatrix(c->GetTransform()));
    }
    _dirty = false;
    _syncFrame = frame;
    _syncStep = _stepCount;
}

// An explicit Ignore or Collide overrides the world's setting; only UseGlobal reads it.
bool Physics::HitsTriggers(QueryTriggerInteraction triggers) const {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return _queriesHitTriggers;
}

// Accepts the two colliders in either order, so callers need not sort them first.
bool Physics::Ignored(const Collider* a, const Collider* b) const {
    for (const Pair& p : _ignored) {
        if ((p.first == a && p.second == b) || (p.first == b && p.second == a)) {
            return true;
        }
    }
    return false;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
    RaycastHit hit;
    if (Raycast(ray, hit, maxDistance, layerMask, triggers)) {
        return hit;
    }
    return std::nullopt;
}

// Collects and sorts the full hit list, then takes the first, so it costs as much as RaycastAll().
// On a miss the caller's hit is left reset, not holding an earlier result.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    hit = {};
    std::vector<RaycastHit> all = RaycastAll(ray, maxDistance, layerMask, triggers);
    if (all.empty()) {
        return false;
    }
    hit = all.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Physics* world = TryInstance();
    // Written as a negated comparison so that a NaN distance is refused along with negative ones;
    // zero and infinity pass.
    if (world == nullptr || !(maxDistance >= 0) || !Finite(ray.origin) || !Finite(ray.direction)) {
        return hits;
    }
    world->Sync();
    const bool hitTriggers = world->HitsTriggers(triggers);
    for (const Entry& e : world->_entries) {
        // The mask test compares with 0 and not with "greater than 0" because layer 31 sets the
        // sign bit.
        if (!e.live || (e.layerBit & layerMask) == 0 || (e.trigger && !hitTriggers)) {
            continue;
        }
        float distance = 0;
        Vector3 normal;
        if (Intersection::RayShape(ray, e.shape, maxDistance, distance, normal)) {
            RaycastHit h;
            h.collider = e.collider;
            h.distance = distance;
            h.point = ray.GetPoint(distance);
            h.normal = normal;
            hits.push_back(h);
        }
    }
    // The stable sort keeps hits at equal distance in registration order, so ties resolve the same
    // way each time.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    hit = {};
    Vector3 d = end - start;
    float length = d.Magnitude();
    // Refuses a zero-length or NaN segment before the division below. A segment from (0, 0, 0) to
    // (0, 0, 4) becomes direction (0, 0, 1) with a maximum distance of 4.
    if (!(length > 1e-7f)) {
        return false;
    }
    return Raycast(Ray(start, d / length), hit, length, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (a == nullptr || b == nullptr || a == b) {
        Log::Error("IgnoreCollision needs two different colliders");
        return;
    }
    if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) {
        // Disabled colliders forget their ignore settings when they leave the world anyway.
        Log::Warning("IgnoreCollision on a disabled collider has no effect");
        return;
    }
    Physics& world = Instance();
    Pair p = Ordered(a, b);
    const bool present = Contains(world._ignored, p);
    if (ignore && !present) {
        world._ignored.push_back(p);
        // A pair that starts being ignored while touching is forgotten here, so the next step
        // finds nothing to end and sends no trigger exit for it.
        std::erase(world._triggerPairs, p);
        std::erase(world._contactPairs, p);
    } else if (!ignore && present) {
        std::erase(world._ignored, p);
    }
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    Physics* world = TryInstance();
    return world != nullptr && world->Ignored(a, b);
}

Vector3 Physics::Gravity() {
    Physics* world = TryInstance();
    // Without a world this returns the same default that the _gravity member starts with; change
    // both together.
    return world ? world->_gravity : Vector3{0, -9.81f, 0};
}

// A valid value creates the world if needed, so gravity can be set before the first collider
// exists.
void Physics::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        Log::Error("Gravity must be finite; the value is ignored");
        return;
    }
    Instance()._gravity = gravity;
}

bool Physics::QueriesHitTriggers() {
    Physics* world = TryInstance();
    return world ? world->_queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    Instance()._queriesHitTriggers = hit;
}

void Physics::SyncTransforms() {
    if (Physics* world = TryInstance()) {
        // Forces the rebuild: with unchanged frame and step counters Sync() would otherwise return
        // early and keep the old places.
        world->_dirty = true;
        world->Sync();
    }
}

// Passes and sub-steps find the same pair repeatedly. A duplicate here would become a duplicate
// notification in FixedStep().
void Physics::AddPair(std::vector<Pair>& pairs, Collider* a, Collider* b) {
    Pair p = Ordered(a, b);
    if (!Contains(pairs, p)) {
        pairs.push_back(p);
    }
}

// Callers pass only entries attached to a body. Together with the test that the two bodies differ,
// this rules out pairs of two static colliders and pairs within one body.
void Physics::CollectTriggers(size_t entryIndex, std::vector<Pair>& triggers) const {
    const Entry& a = _entries[entryIndex];
    if (!a.live || !a.shape.valid) {
        return;
    }
    for (size_t j = 0; j < _entries.size(); ++j) {
        const Entry& b = _entries[j];
        if (j == entryIndex || !b.live || !(a.trigger || b.trigger) || a.body == b.body) {
            continue;
        }
        if (Ignored(a.collider, b.collider)) {
            continue;
        }
        if (Intersection::Overlap(a.shape, b.shape, nullptr)) {
            AddPair(triggers, a.collider, b.collider);
        }
    }
}

// Integrates the velocity, moves in sub-steps, pushes the body out of solid colliders and writes
// the final position back once. Only this body moves: another body it hits is treated as fixed for
// this call, even if it is dynamic.
void Physics::StepBody(Rigidbody* body, float dt, std::vector<Pair>& triggers, std::vector<Pair>& contacts) {
    Transform* transform = body->GetTransform();
    std::vector<size_t> own;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].body == body && _entries[i].live && _entries[i].shape.valid) {
            own.push_back(i);
        }
    }

    // Velocity is updated before the position uses it. From rest, gravity of -9.81 and a step of
    // 0.02 give -0.1962 units per second and a move of about -0.0039.
    Vector3 v = body->_velocity + body->_pendingAcceleration * dt;
    if (body->_useGravity) {
        v += _gravity * dt;
    }
    // Accumulated acceleration acts for one step only.
    body->_pendingAcceleration = {};
    if (body->_drag > 0) {
        // Dividing slows the body without ever reversing it, however large the drag. With drag 5
        // and a step of 0.02, a speed of 11 becomes 10.
        v = v / (1.0f + body->_drag * dt);
    }
    // Caught before the sub-step count is computed and before a bad value can reach the transform.
    if (!Finite(v)) {
        Log::Error("A rigid body reached a non-finite velocity; it is stopped");
        v = {};
    }

    Vector3 position = transform->Position();
    const Transform* parent = transform->Parent();
    const Matrix4x4 parentInverse = parent ? WorldMatrix(parent).Inverse() : Matrix4x4::Identity();

    // Sub-steps no longer than the body's thinnest collider, so it cannot skip through a wall or trigger.
    float maxStep = Infinity;
    for (size_t i : own) {
        const ColliderShape& s = _entries[i].shape;
        float extent = s.kind == ColliderShape::Kind::Box
                           ? std::min({s.box.half.x, s.box.half.y, s.box.half.z})
                           : s.sphere.radius;
        // The 0.005 floor keeps a flat or zero-sized collider from causing a division by zero or a
        // huge step count.
        maxStep = std::min(maxStep, std::max(extent, 0.005f));
    }
    const Vector3 displacement = v * dt;
    int subSteps = 1;
    // A move of 1 with a smallest half extent of 0.25 takes 4 sub-steps of 0.25. A body without
    // usable colliders has nothing to hit and moves in one.
    if (!own.empty()) {
        subSteps =
            std::clamp(static_cast<int>(std::ceil(displacement.Magnitude() / maxStep)), 1, MaxSubSteps);
    }
    const Vector3 stepMove = displacement / static_cast<float>(subSteps);

    for (int s = 0; s < subSteps; ++s) {
        position += stepMove;
        // Shapes are shifted inside _entries itself, so bodies stepped later in the same fixed
        // step meet this one at its new place.
        for (size_t i : own) {
            Translate(_entries[i].shape, stepMove);
        }
        // A few passes: leaving one collider may push the body into another.
        for (int pass = 0; pass < 4; ++pass) {
            bool pushed = false;
            for (size_t i : own) {
                if (_entries[i].trigger) {
                    continue;
                }
                for (size_t j = 0; j < _entries.size(); ++j) {
                    const Entry& other = _entries[j];
                    if (other.body == body || !other.live || other.trigger || !other.shape.valid) {
                        continue;
                    }
                    if (Ignored(_entries[i].collider, other.collider)) {
                        continue;
                    }
                    Vector3 push;
                    if (!Intersection::Overlap(_entries[i].shape, other.shape, &push)) {
                        continue;
                    }
                    // Recorded before the push is examined, so a touch that needs no separation
                    // still counts as a contact.
                    AddPair(contacts, _entries[i].collider, other.collider);
                    if (push.SqrMagnitude() <= 0 || !Finite(push)) {
                        continue;
                    }
                    position += push;
                    // The body's trigger shapes follow the push too, although they never cause
                    // one.
                    for (size_t k : own) {
                        Translate(_entries[k].shape, push);
                    }
                    Vector3 n = push.Normalized();
                    float vn = Vector3::Dot(v, n);
                    // Only motion into the surface is cancelled, without bounce; a body already
                    // moving away keeps its velocity.
                    if (vn < 0) {
                        v -= n * vn;
                        Vector3 tangential = v - n * Vector3::Dot(v, n);
                        float speed = tangential.Magnitude();
                        if (speed > 1e-6f) {
                            // With v = (3, -4, 0) and n = (0, 1, 0), the stopped normal speed is
                            // 4, friction takes 0.5 * 4 = 2 from the sideways 3, and v ends as (1,
                            // 0, 0). A sideways speed of 2 or less drops to 0.
                            float keep = std::max(0.0f, speed - Friction * -vn) / speed;
                            v = n * Vector3::Dot(v, n) + tangential * keep;
                        }
                    }
                    pushed = true;
                }
            }
            if (!pushed) {
                break;
            }
        }
        // Checked after each sub-step, once the pushes have settled, so a thin trigger crossed
        // within a single fixed step is still reported.
        for (size_t i : own) {
            CollectTriggers(i, triggers);
        }
    }

    // The work above is in world space, so the result goes back through the parent's inverse
    // before it is stored as a local position.
    transform->SetLocalPosition(parent ? parentInverse.MultiplyPoint3x4(position) : position);
    body->_velocity = v;
}

void Physics::FixedStep(double dt) {
    ++_stepCount;
    _dirty = true;
    Sync();
    const float step = static_cast<float>(dt);

    std::vector<Pair> triggers;
    std::vector<Pair> contacts;
    for (size_t b = 0; b < _bodies.size(); ++b) {
        Rigidbody* body = _bodies[b];
        // Kinematic bodies are not moved here; their triggers are gathered below, after the
        // dynamic bodies have reached their final places.
        if (!body->_isKinematic && !BeingDestroyed(body)) {
            StepBody(body, step, triggers, contacts);
        }
    }
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (e.body != nullptr && e.body->_isKinematic) {
            CollectTriggers(i, triggers);
        }
    }

    // Changes are queued instead of sent at once, because callbacks may disable colliders or
    // ignore pairs, which edits the lists being looped over here.
    std::vector<PendingEvent> events;
    for (const Pair& p : triggers) {
        if (!Contains(_triggerPairs, p)) {
            events.push_back({EventKind::TriggerEnter, p.first, p.second});
        }
    }
    for (const Pair& p : _triggerPairs) {
        if (!Contains(triggers, p)) {
            events.push_back({EventKind::TriggerExit, p.first, p.second});
        }
    }
    // Contacts have no exit event, but a pair that separates for a step and touches again is
    // reported anew.
    for (const Pair& p : contacts) {
        if (!Contains(_contactPairs, p)) {
            events.push_back({EventKind::CollisionEnter, p.first, p.second});
        }
    }
    _triggerPairs = std::move(triggers);
    _contactPairs = std::move(contacts);
    // Shapes moved with the bodies; queries in this step see the new places.
    _syncStep = _stepCount;

    // Runs after the new pair lists are stored, so edits made by callbacks apply to the current
    // lists.
    for (const PendingEvent& e : events) {
        Deliver(e);
    }
}

void Physics::Deliver(const PendingEvent& event) {
    auto sendTo = [&](Collider* self, const Ref<Collider>& otherRef) {
        Ref<GameObject> owner = self->GetGameObject();
        Rigidbody* body = self->AttachedRigidbody();
        // Left empty when the body sits on the collider's own object, so that its components are
        // not notified twice.
        Ref<GameObject> bodyOwner =
            body && body->GetGameObject() != owner.Get() ? body->GetGameObject() : nullptr;
        for (const Ref<GameObject>& target : {owner, bodyOwner}) {
            // Each turn looks up the objects and the component count again, since the previous
            // callback may have destroyed, deactivated or extended them; iterators would not
            // survive that.
            for (size_t i = 0;; ++i) {
                GameObject* o = target.Get();
                Collider* other = otherRef.Get();
                if (o == nullptr || other == nullptr || !o->ActiveInHierarchy() ||
                    i >= o->Components().size()) {
                    break;
                }
                Component* c = o->Components()[i].get();
                if (c->IsDestroyRequested()) {
                    continue;
                }
                switch (event.kind) {
                    case EventKind::TriggerEnter:
                        c->OnTriggerEnter(other);
                        break;
                    case EventKind::TriggerExit:
                        c->OnTriggerExit(other);
                        break;
                    case EventKind::CollisionEnter:
                        c->OnCollisionEnter(other);
                        break;
                }
            }
        }
    };
    if (Collider* a = event.a.Get()) {
        sendTo(a, event.b);
    }
    // Looked up only after the first side's callbacks have run, as they may have destroyed this
    // collider.
    if (Collider* b = event.b.Get()) {
        sendTo(b, event.a);
    }
}

}  // namespace Engine
