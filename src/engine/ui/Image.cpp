/*
 * Works out which part of an image's unit square a fill shows, as a polygon. Bands are written out
 * directly as four corners, while radial fills are built from the centre, the starting edge point,
 * the square's corners passed on the way and the end point. Amounts are limited both when set on
 * an image and when a polygon is made, since an ImageFill can be filled in directly.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace Engine::UI {

namespace {

// Where the ray from the square's centre at angleDegrees (counter-clockwise from +u) leaves the unit square.
Vector2 EdgePoint(float angleDegrees) {
    const float radians = angleDegrees * Mathf::DEG2RAD;
    const Vector2 direction{std::cos(radians), std::sin(radians)};
    // Scales the direction until its longer component is 0.5. At 45 degrees both are about 0.707,
    // so reach is about 0.707 and the point is the corner (1, 1).
    const float reach = 0.5f / std::max(std::fabs(direction.x), std::fabs(direction.y));
    return Vector2{0.5f, 0.5f} + direction * reach;
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Right:
        return 0;
    case FillOrigin::Top:
        return 90;
    case FillOrigin::Left:
        return 180;
    case FillOrigin::Bottom:
        break;
    }
    return 270;
}

std::vector<Vector2> RadialPolygon(FillOrigin origin, bool clockwise, float amount) {
    const float start = StartAngle(origin);
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360;

    std::vector<Vector2> polygon{{0.5f, 0.5f}, EdgePoint(start)};
    // The corners the sweep passes, in the order it meets them.
    std::vector<std::pair<float, Vector2>> corners;
    for (const auto& [angle, corner] : {std::pair{45.0f, Vector2{1, 1}}, std::pair{135.0f, Vector2{0, 1}},
                                        std::pair{225.0f, Vector2{0, 0}}, std::pair{315.0f, Vector2{1, 0}}}) {
        // Degrees swept before reaching this corner; adding 720 keeps fmod's input positive. From
        // Top clockwise, the corner at 45 gives 45 and the one at 315 gives 135, so an amount of
        // 0.25 (sweep 90) passes only the first.
        const float offset = std::fmod(direction * (angle - start) + 720, 360.0f);
        if (offset > 0 && offset < sweep) {
            corners.emplace_back(offset, corner);
        }
    }
    // The table runs counter-clockwise from 45 degrees, which is rarely the order of the sweep.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [offset, corner] : corners) {
        polygon.push_back(corner);
    }
    // A full sweep reuses the first edge point exactly, so rounding leaves no sliver open.
    polygon.push_back(amount >= 1 ? polygon[1] : EdgePoint(start + direction * sweep));
    return polygon;
}

} // namespace

std::vector<Vector2> FillPolygon(const ImageFill& fill) {
    const float a = std::isnan(fill.Amount) ? 0.0f : std::clamp(fill.Amount, 0.0f, 1.0f);
    switch (fill.Method) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal:
        if (a <= 0) {
            return {};
        }
        if (fill.Origin == FillOrigin::Right) {
            return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
        }
        return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case FillMethod::Vertical:
        if (a <= 0) {
            return {};
        }
        if (fill.Origin == FillOrigin::Top) {
            return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
        }
        return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case FillMethod::Radial360:
        return a <= 0 ? std::vector<Vector2>{} : RadialPolygon(fill.Origin, fill.Clockwise, a);
    }
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

void Image::SetFillAmount(float amount) {
    _fill.Amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace Engine::UI
