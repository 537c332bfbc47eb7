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
}

Bounds BoxCollider::WorldBounds() const {
    const Transform& t = GetTransform();
    const Quaternion rotation = t.Rotation();
    const Vector3 half = Vector3::Scale(t.LossyScale(), _size) * 0.5f;
    const Vector3 center = t.TransformPoint(_center);
    // Extent of the rotated box along each world axis.
    const Vector3 ax = rotation * Vector3{half.x, 0, 0};
    const Vector3 ay = rotation * Vector3{0, half.y, 0};
    const Vector3 az = rotation * Vector3{0, 0, half.z};
    const Vector3 e{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                    std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return {center - e, center + e};
}

bool BoxCollider::IsAxisAligned() const {
    const Quaternion r = GetTransform().Rotation();
    return std::abs(r.x) < 1e-6f && std::abs(r.y) < 1e-6f && std::abs(r.z) < 1e-6f;
}

bool BoxCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                               Vector3& normal) const {
    const Transform& t = GetTransform();
    const Quaternion inverse = Quaternion::Inverse(t.Rotation());
    const Vector3 scale = t.LossyScale();
    const Vector3 half = Vector3::Scale(scale, _size) * 0.5f; // box half size in world units, along its own axes
    const Vector3 center = t.TransformPoint(_center);
    // In the box's frame (rotation undone, scale kept) the distance parameter stays in world units.
    const Vector3 o = inverse * (origin - center);
    const Vector3 d = inverse * direction;
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float h = std::abs(half[axis]);
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -h || o[axis] > h) {
                return false;
            }
            continue;
        }
        float t1 = (-h - o[axis]) / d[axis];
        float t2 = (h - o[axis]) / d[axis];
        float sign = -1; // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = axis;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) {
            return false;
        }
    }
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) {
        return false; // parallel inside, starts inside, or too far
    }
    distance = tEnter;
    Vector3 local;
    local[enterAxis] = enterSign;
    normal = (t.Rotation() * local).Normalized();
    return true;
}

} // namespace Engine
