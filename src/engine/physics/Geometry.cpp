/*
 * Computes the axis-aligned box enclosing a rotated one, by turning each half-axis and adding up
 * their absolute reach along the world axes.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Bounds OrientedBoxBounds(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    if (rotation.IsIdentity()) {
        const Vector3 e{std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
        return {center - e, center + e};
    }
    const Vector3 ax = rotation * Vector3{halfExtents.x, 0, 0};
    const Vector3 ay = rotation * Vector3{0, halfExtents.y, 0};
    const Vector3 az = rotation * Vector3{0, 0, halfExtents.z};
    // Half extents (1, 1, 1) turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x and z,
    // and still 1 along y.
    const Vector3 e{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                    std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return {center - e, center + e};
}

} // namespace Engine
