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

// Physics queries over the colliders of one world, brute force (a level has a few hundred boxes). Every query skips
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
    void Register(Collider& collider) {
        _colliders.push_back(&collider);
        _shapesDirty = true;
    }
    void Unregister(Collider& collider);
    // World bounds of every collider. Nothing is looked at while no transform anywhere moved since the last query;
    // otherwise each collider's bounds are recomputed only when its placement or its shape changed.
    void RefreshShapes() const;
    bool Accepts(const Collider& c, int32_t layerMask, QueryTriggerInteraction triggers) const;
    bool RayHit(size_t index, const Ray& ray, Vector3 direction, Vector3 inverse, float maxDistance, int32_t layerMask,
                QueryTriggerInteraction triggers, RaycastHit& hit) const;
    std::vector<RaycastHit> Sweep(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                                  float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                                  bool nearestOnly) const;

    using ContactKey = std::pair<uint64_t, uint64_t>; // (trigger, other) as slot and generation
    World* _world;
    struct Shape {
        Bounds Box;
        bool AxisAligned = false;
        uint64_t Placement = 0; // the collider's transform's placement version the box was computed for
        uint64_t ShapeVersion = 0;
    };
    std::vector<Collider*> _colliders;  // registration order; owned by their objects
    mutable std::vector<Shape> _shapes; // parallel to _colliders
    mutable uint64_t _shapesEpoch = 0;
    mutable bool _shapesDirty = true;
    struct Contact {
        ContactKey Key;
        Handle<Collider> Trigger;
        Handle<Collider> Other;
    };
    // Touching at the last fixed step, sorted by key; and the list the next step fills, kept for its memory.
    std::vector<Contact> _contacts;
    std::vector<Contact> _nextContacts;
    bool Touched(const ContactKey& key) const; // in _contacts
    // hook(component) for the object's active and enabled components, but those that showed skipBit unused.
    template <typename Hook>
    static void TellComponents(GameObject& go, uint8_t skipBit, Hook&& hook);
    // Every touching (trigger, other) pair of this step, in no particular order.
    void CollectTouching(std::vector<Contact>& now);
    // Adds the pair unless it does not count (same object, not taking part, the other half of two triggers); the
    // caller has seen their bounds overlap.
    void ConsiderPair(size_t trigger, size_t other, std::vector<Contact>& now) const;
    // Working memory of CollectTouching, kept between steps.
    std::vector<size_t> _triggers;
    std::vector<size_t> _unplaced;
    std::vector<size_t> _cellStart;
    std::vector<size_t> _cellFill;
    std::vector<size_t> _cellItems;
    std::vector<size_t> _seen;
};

} // namespace Engine
