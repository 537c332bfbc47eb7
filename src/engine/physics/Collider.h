#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Engine {

// World-space axis-aligned box.
struct Bounds {
    Vector3 Min, Max;
    Vector3 Center() const { return (Min + Max) * 0.5f; }
    Vector3 Extents() const { return (Max - Min) * 0.5f; }
    bool Intersects(const Bounds& o) const {
        return Min.x <= o.Max.x && Max.x >= o.Min.x && Min.y <= o.Max.y && Max.y >= o.Min.y && Min.z <= o.Max.z &&
               Max.z >= o.Min.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y && p.z >= Min.z && p.z <= Max.z;
    }
};

// Base of the colliders physics queries look at. A collider takes part while it is enabled and its object is
// active in the hierarchy; disabling it hides it from every query and contact.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger) { _isTrigger = trigger; }
    bool TakesPart() const { return IsActiveAndEnabled(); }

    virtual Bounds WorldBounds() const = 0;
    // True when the collider's shape is exactly its world bounds (no rotation), so a bounds test is the answer.
    virtual bool IsAxisAligned() const = 0;
    // Distance along the ray to the surface where it enters, with the surface normal; false when it misses within
    // maxDistance or starts inside.
    virtual bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                              Vector3& normal) const = 0;

protected:
    void Awake() override;

private:
    bool _isTrigger = false;
    bool _registered = false;
};

// A box in the object's local space (centre and size before the transform's rotation and scale).
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : _center(center), _size(size) {}

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c) {
        _center = c;
        Transform::Touch();
    }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 s) {
        _size = s;
        Transform::Touch();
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
