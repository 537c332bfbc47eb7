#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

// An axis-aligned box.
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

// The axis-aligned bounds of a box turned by rotation.
Bounds OrientedBoxBounds(Vector3 center, Vector3 halfExtents, Quaternion rotation);

// Slab test of a ray against an axis-aligned box. inverse holds 1 / direction per axis (see InverseDirection).
// On a hit within maxDistance gives the entry distance and the outward normal of the face entered. A ray starting
// inside hits at 0 (normal zero) when insideHits, otherwise misses.
namespace detail {
// One slab of the ray-box test; false when the ray misses it.
inline bool Slab(float origin, float direction, float inverse, float min, float max, int axis, float& tEnter,
                 float& tExit, int& enterAxis, float& enterSign) {
    if (direction == 0) {
        return origin >= min && origin <= max;
    }
    float t1 = (min - origin) * inverse;
    float t2 = (max - origin) * inverse;
    float sign = -1;
    if (t1 > t2) {
        std::swap(t1, t2);
        sign = 1;
    }
    if (t1 > tEnter) {
        tEnter = t1;
        enterAxis = axis;
        enterSign = sign;
    }
    tExit = t2 < tExit ? t2 : tExit;
    return tEnter <= tExit;
}
} // namespace detail

inline bool RayBox(Vector3 origin, Vector3 direction, Vector3 inverse, const Bounds& box, float maxDistance,
                   bool insideHits, float& distance, Vector3& normal) {
    float tEnter = insideHits ? 0.0f : -INFINITY, tExit = maxDistance;
    int enterAxis = -1;
    float enterSign = 0;
    if (!detail::Slab(origin.x, direction.x, inverse.x, box.Min.x, box.Max.x, 0, tEnter, tExit, enterAxis, enterSign) ||
        !detail::Slab(origin.y, direction.y, inverse.y, box.Min.y, box.Max.y, 1, tEnter, tExit, enterAxis, enterSign) ||
        !detail::Slab(origin.z, direction.z, inverse.z, box.Min.z, box.Max.z, 2, tEnter, tExit, enterAxis, enterSign)) {
        return false;
    }
    if (tEnter < 0) {
        return false; // started inside
    }
    distance = tEnter;
    normal = {};
    if (enterAxis >= 0) {
        normal[enterAxis] = enterSign;
    }
    return true;
}

inline Vector3 InverseDirection(Vector3 d) {
    return {1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
}

} // namespace Engine
