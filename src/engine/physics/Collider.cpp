/*
 * Ties colliders to their world's physics and gives the box its geometry. Awake registers the
 * collider; from then on trigger, shape and placement changes are reported by _index, and physics
 * asks for the bounds again at a later query. IntersectRay serves the boxes whose bounds alone
 * cannot settle a ray.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace Engine {

Collider::~Collider() {
    if (_registered) {
        GetWorld().GetPhysics().Unregister(*this);
    }
}

void Collider::Awake() {
    GetWorld().GetPhysics().Register(*this);
    _registered = true;
    // Register comes first because it assigns _index, which PlacementChanged uses without checking
    // _registered.
    GetTransform().AddPlacementWatcher(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) {
        return;
    }
    _isTrigger = trigger;
    if (_registered) {
        GetWorld().GetPhysics().TriggerChanged(_index);
    }
}

void Collider::ShapeChanged() {
    ++_shapeVersion;
    if (_registered) {
        GetWorld().GetPhysics().ShapeStale(_index);
    }
}

void Collider::PlacementChanged() {
    GetWorld().GetPhysics().ShapeStale(_index);
}

Bounds BoxCollider::WorldBounds() const {
    const Transform& t = GetTransform();
    const Quaternion rotation = t.Rotation();
    const Vector3 half = Vector3::Scale(t.LossyScale(), _size) * 0.5f;
    const Vector3 center = t.TransformPoint(_center);
    return OrientedBoxBounds(center, half, rotation);
}

bool BoxCollider::IsAxisAligned() const {
    const Quaternion r = GetTransform().Rotation();
    // Only the vector part is tested, so q and -q both count as unrotated. A half turn about y has
    // y = 1 and fails.
    return std::abs(r.x) < 1e-6f && std::abs(r.y) < 1e-6f && std::abs(r.z) < 1e-6f;
}

bool BoxCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                               Vector3& normal) const {
    const Transform& t = GetTransform();
    const Quaternion inverse = Quaternion::Inverse(t.Rotation());
    const Vector3 scale = t.LossyScale();
    const Vector3 s = Vector3::Scale(scale, _size) * 0.5f;
    // With a negative scale Min would exceed Max, and the slab test would reject parallel rays and
    // flip normals; abs keeps them in order.
    const Vector3 half{std::abs(s.x), std::abs(s.y), std::abs(s.z)}; // in world units, along the box's own axes
    const Vector3 center = t.TransformPoint(_center);
    // In the box's frame (rotation undone, scale kept) the distance parameter stays in world units.
    const Vector3 o = inverse * (origin - center);
    const Vector3 d = inverse * direction;
    const Bounds box{-half, half};
    if (!RayBox(o, d, InverseDirection(d), box, maxDistance, false, distance, normal)) {
        return false;
    }
    // RayBox answered in the box's frame: the distance carries over as it is, but the normal has
    // to be turned back.
    normal = (t.Rotation() * normal).Normalized();
    return true;
}
} // namespace Engine
