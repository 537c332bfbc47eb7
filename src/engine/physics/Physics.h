#pragma once

#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;
class World;

struct RaycastHit {
    Collider* HitCollider = nullptr; // valid for the frame of the query
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;

    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
};

enum class QueryTriggerInteraction { Collide, Ignore };

// Physics queries over the colliders of one world, each query a walk over the kept world bounds (a level has a few
// hundred boxes; a collider's bounds are recomputed only after its transform told it of a change). Every query skips
// disabled colliders, colliders of inactive objects and layers outside the mask. Ray casts are exact against the
// boxes' rotated shapes; box casts and trigger contacts use the world-aligned bounds of each box, which is exact for
// the unrotated boxes the game uses.
class Physics {
public:
    static constexpr float INFINITE_DISTANCE = FLT_MAX;

    explicit Physics(World& world) : _world(&world) {}

    // Nearest hit along the ray (direction need not be unit length), within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                 int32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    // Every hit, nearest first (ties in the colliders' creation order).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                       int32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

    // Sweeps a box (centre, half extents, orientation) along direction. Boxes it overlaps at the start are hit at
    // distance 0 with the sweep's start as their point.
    bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                 Quaternion orientation = Quaternion::Identity(), float maxDistance = INFINITE_DISTANCE,
                 int32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    std::vector<RaycastHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                       Quaternion orientation = Quaternion::Identity(),
                                       float maxDistance = INFINITE_DISTANCE,
                                       int32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

    // Colliders whose bounds overlap the box.
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                      Quaternion orientation = Quaternion::Identity(),
                                      int32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

    // Each fixed step: OnTriggerEnter / OnTriggerStay / OnTriggerExit for every trigger and every collider of another
    // object overlapping it, told to the components of both objects.
    void RunTriggerContacts();

    size_t ColliderCount() const { return _colliders.size(); }

private:
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // The collider's bounds no longer hold (its placement or shape changed): recomputed at the next query.
    void ShapeStale(size_t index) const {
        if (!_shapesDirty && !_shapes[index].Stale) {
            _shapes[index].Stale = true;
            _stale.push_back(index);
        }
    }
    // The collider's trigger flag changed: its pairs are worked out again at the next contact step.
    void TriggerChanged(size_t index) const {
        if (!_shapesDirty) {
            MarkMoved(index);
        }
    }
    void MarkMoved(size_t index) const {
        if (!_shapes[index].Moved) {
            _shapes[index].Moved = true;
            _moved.push_back(index);
        }
    }
    // Brings the world bounds of every collider up to date: all of them after colliders went (and at the first
    // query), otherwise only those on the stale list.
    void RefreshShapes() const;
    bool Accepts(const Collider& c, int32_t layerMask, QueryTriggerInteraction triggers) const;
    bool RayHit(size_t index, const Ray& ray, Vector3 direction, Vector3 inverse, float maxDistance, int32_t layerMask,
                QueryTriggerInteraction triggers, RaycastHit& hit) const;
    std::vector<RaycastHit> Sweep(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                                  float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                                  bool nearestOnly) const;

    World* _world;
    struct Shape {
        Bounds Box;
        uint64_t Key = 0; // the collider's slot and generation, fixed for its life: what contacts are ordered by
        bool AxisAligned = false;
        bool Stale = true;    // on _stale
        bool Moved = true;    // on _moved
        bool Trigger = false; // the trigger flag the pairs were last worked out with
    };
    std::vector<Collider*> _colliders;  // registration order; owned by their objects
    mutable std::vector<Shape> _shapes; // parallel to _colliders while !_shapesDirty
    mutable bool _shapesDirty = true;   // colliders went and the indices moved: nothing kept is trusted
    mutable std::vector<size_t> _stale; // colliders whose bounds are to be recomputed
    // Colliders whose bounds or trigger flag changed since the pairs below were brought up to date.
    mutable std::vector<size_t> _moved;

    // Overlapping boxes kept between fixed steps. For every trigger, the colliders of other objects whose bounds
    // overlap its own, whether or not either takes part now; what takes part is checked at each step. A pair can
    // change only when one of its two boxes moved or a trigger flag changed, so each step updates just the pairs of
    // the colliders on _moved, and works them all out again after colliders went.
    std::vector<size_t> _triggerList;           // colliders whose Shape::Trigger is set, by key
    std::vector<std::vector<size_t>> _overlaps; // parallel to _colliders; of a trigger, by key; empty otherwise
    mutable bool _pairsDirty = true;            // set when every bound was worked out again
    void UpdatePairs();
    void RebuildPairs();
    // Sets trigger's overlap list from the bounds of every collider.
    void FindOverlaps(size_t trigger);
    // Adds other to trigger's overlap list or takes it off, after other moved.
    void UpdateOverlap(size_t trigger, size_t other);
    bool Pairable(size_t trigger, size_t other) const; // different colliders of different objects
    void InsertByKey(std::vector<size_t>& list, size_t index) const;

    using ContactKey = std::pair<uint64_t, uint64_t>; // (trigger, other) as slot and generation
    struct Contact {
        ContactKey Key;
        Handle<Collider> Trigger;
        Handle<Collider> Other;
    };
    // Touching at the last fixed step, sorted by key; and the list the next step fills, kept for its memory.
    std::vector<Contact> _contacts;
    std::vector<Contact> _nextContacts;
    // hook(component) for the object's active and enabled components, but those that showed skipBit unused.
    template <typename Hook>
    static void TellComponents(GameObject& go, uint8_t skipBit, Hook&& hook, size_t first = 0);
    // TellComponents(collider's object, UNUSED_TRIGGER_STAY, hook), asking only the components on the collider's list
    // of stay listeners.
    template <typename Hook>
    static void TellStayListeners(Collider& collider, Hook&& hook);
    // Every touching (trigger, other) pair of this step, sorted by key.
    void CollectTouching(std::vector<Contact>& now);
    // Working memory of RebuildPairs, kept between rebuilds.
    std::vector<size_t> _unplaced;
    std::vector<size_t> _cellStart;
    std::vector<size_t> _cellFill;
    std::vector<size_t> _cellItems;
    std::vector<size_t> _seen;
};

} // namespace Engine
