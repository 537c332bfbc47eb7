/*
 * Builds triangle lists for the visual shapes, centred on the origin, from half extents. Boxes and
 * quads are written out corner by corner, while cylinders, spheres and capsules become stacks of
 * rings that AppendLathe joins into bands. Triangles are appended to the caller's list, which is
 * not cleared, so several shapes can share one list.
 */
#include "frontend/ShapeMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace Frontend {

namespace {

using Engine::Vector3;

constexpr int ROUND_SEGMENTS = 16;   // around the y axis
constexpr int SPHERE_RINGS = 8;      // pole to pole
constexpr int CAPSULE_CAP_RINGS = 3; // per end cap

// Splits the face along the a-c diagonal, so the corners must be given in order around its edge.
void Quad(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void AppendBox(Vector3 h, std::vector<Vector3>& out) {
    // Corners 0 to 3 go round the -z face and 4 to 7 repeat them at +z, so p[i + 4] lies straight
    // behind p[i].
    const Vector3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                          {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    Quad(out, p[0], p[1], p[2], p[3]); // near (-z)
    Quad(out, p[5], p[4], p[7], p[6]); // far (+z)
    Quad(out, p[4], p[0], p[3], p[7]); // left
    Quad(out, p[1], p[5], p[6], p[2]); // right
    Quad(out, p[3], p[2], p[6], p[7]); // top
    Quad(out, p[4], p[5], p[1], p[0]); // bottom
}

// A solid of revolution around y: rings of (height, radius factor) from bottom to top, radii scaled by the half
// extents along x and z. A ring of radius 0 is a pole.
void AppendLathe(const std::vector<std::pair<float, float>>& rings, float halfX, float halfZ, bool capEnds,
                 std::vector<Vector3>& out) {
    auto at = [&](size_t ring, int segment) {
        // Segment ROUND_SEGMENTS is a full turn and lands back on segment 0, up to rounding, which
        // closes the band without wrapping the index.
        const float angle = 2 * Engine::Mathf::PI * static_cast<float>(segment) / ROUND_SEGMENTS;
        const auto [y, radius] = rings[ring];
        return Vector3{std::cos(angle) * radius * halfX, y, std::sin(angle) * radius * halfZ};
    };
    for (size_t ring = 0; ring + 1 < rings.size(); ++ring) {
        for (int s = 0; s < ROUND_SEGMENTS; ++s) {
            const Vector3 a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s + 1), d = at(ring + 1, s);
            // On a pole a and b coincide, so this triangle would have no area; the test below does
            // the same for c and d. A sphere's 8 bands therefore give (8 * 2 - 2) * 16 = 224
            // triangles rather than 256.
            if (rings[ring].second > 0) {
                out.insert(out.end(), {a, b, c});
            }
            if (rings[ring + 1].second > 0) {
                out.insert(out.end(), {a, c, d});
            }
        }
    }
    if (!capEnds) {
        return;
    }
    // Both end discs get the same winding although they face opposite ways, so which side is
    // outside must be judged from the origin and not from corner order.
    for (const size_t ring : {size_t{0}, rings.size() - 1}) {
        const Vector3 centre{0, rings[ring].first, 0};
        for (int s = 0; s < ROUND_SEGMENTS; ++s) {
            out.insert(out.end(), {centre, at(ring, s), at(ring, s + 1)});
        }
    }
}

void AppendSphere(Vector3 h, std::vector<Vector3>& out) {
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= SPHERE_RINGS; ++i) {
        // Runs from -90 to +90 degrees in steps of 22.5; the sine gives the height and the cosine
        // the ring's radius.
        const float angle = Engine::Mathf::PI * (static_cast<float>(i) / SPHERE_RINGS - 0.5f);
        rings.emplace_back(std::sin(angle) * h.y, std::cos(angle));
    }
    // The cosine of a rounded quarter turn is not exactly zero, and AppendLathe recognises a pole
    // by a radius of exactly 0.
    rings.front().second = 0;
    rings.back().second = 0;
    AppendLathe(rings, h.x, h.z, false, out);
}

// Round ends as tall as the capsule is wide (at most half its height each), a straight side between them.
void AppendCapsule(Vector3 h, std::vector<Vector3>& out) {
    // Half extents (1, 3, 1) give caps 1 high and a straight side from y = -2 to 2. When h.y is
    // the smallest, the caps meet in the middle and the side shrinks to nothing.
    const float cap = std::min(std::min(h.x, h.z), h.y);
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= CAPSULE_CAP_RINGS; ++i) {
        const float angle = 0.5f * Engine::Mathf::PI * static_cast<float>(i) / CAPSULE_CAP_RINGS;
        rings.emplace_back(-h.y + cap - std::cos(angle) * cap, std::sin(angle));
    }
    // Counts down so the heights keep rising. The first ring here and the last one of the loop
    // above both have full radius, and the band between them is the straight side.
    for (int i = CAPSULE_CAP_RINGS; i >= 0; --i) {
        const float angle = 0.5f * Engine::Mathf::PI * static_cast<float>(i) / CAPSULE_CAP_RINGS;
        rings.emplace_back(h.y - cap + std::cos(angle) * cap, std::sin(angle));
    }
    rings.front().second = 0;
    rings.back().second = 0;
    AppendLathe(rings, h.x, h.z, false, out);
}

} // namespace

void AppendShapeTriangles(Engine::VisualShape shape, Vector3 size, std::vector<Vector3>& out) {
    const Vector3 h = size * 0.5f;
    switch (shape) {
    case Engine::VisualShape::Box:
        AppendBox(h, out);
        return;
    case Engine::VisualShape::Cylinder:
        // Two full-radius rings make one band; neither is a pole, so the ends need the discs that
        // capEnds adds.
        AppendLathe({{-h.y, 1}, {h.y, 1}}, h.x, h.z, true, out);
        return;
    case Engine::VisualShape::Sphere:
        AppendSphere(h, out);
        return;
    case Engine::VisualShape::Capsule:
        AppendCapsule(h, out);
        return;
    case Engine::VisualShape::Quad:
        Quad(out, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0});
        return;
    }
}

} // namespace Frontend
