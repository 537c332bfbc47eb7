#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/Geometry.h"

namespace Engine {

// Base of the colliders physics queries look at. A collider takes part while it is enabled and its object is
// active in the hierarchy; disabling it hides it from every query and contact.
class Collider : public Component, private PlacementWatcher {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    bool TakesPart() const { return IsActiveAndEnabled(); }

    virtual Bounds WorldBounds() const = 0;
    // True when the collider's shape is exactly its world bounds (no rotation), so a bounds test is the answer.
    virtual bool IsAxisAligned() const = 0;
    // Distance along the ray to the surface where it enters, with the surface normal; false when it misses within
    // maxDistance or starts inside.
    virtual bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                              Vector3& normal) const = 0;

    // Changes whenever the collider's own shape changes (not with its transform's placement).
    uint64_t ShapeVersion() const { return _shapeVersion; }

protected:
    void Awake() override;
    // Every change to what WorldBounds reads, other than the transform, goes through here.
    void ShapeChanged();

private:
    friend class Physics;
    // The transform's placement changed: physics recomputes this collider's bounds at its next query.
    void PlacementChanged() override;

    bool _isTrigger = false;
    bool _registered = false;
    // The components of this collider's object that may want OnTriggerStay (none found to leave it unused), by their
    // place in the object's list. Sorted out again when the object's count of component changes differs from
    // _stayListenersAt, or once a call found one more of them unused.
    bool _stayListenersKnown = false;
    uint64_t _stayListenersAt = 0;
    std::vector<uint32_t> _stayListeners;
    uint64_t _shapeVersion = 0;
    size_t _index = 0; // in its physics' collider list, while registered
};

// A box in the object's local space (centre and size before the transform's rotation and scale).
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : _center(center), _size(size) {}

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c) {
        _center = c;
        ShapeChanged();
    }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 s) {
        _size = s;
        ShapeChanged();
    }

    Bounds WorldBounds() const override;
    bool IsAxisAligned() const override;
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                      Vector3& normal) const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::One();
};

} // namespace Engine
