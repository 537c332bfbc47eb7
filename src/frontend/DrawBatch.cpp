/*
 * Gathers triangles as loose vertices and submits them to SDL in one call when the texture changes
 * or on Flush. The free functions at the end cut convex polygons in place. A result with fewer
 * than three corners yields no triangles in ConvexPolygon.
 */
#include "frontend/DrawBatch.h"

namespace Frontend {

namespace {
// Positive when p is left of a to b with y up, zero on the line: a (0,0), b (4,0), p (1,2) gives 4
// * 2 - 0 * 1 = 8.
float Cross(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
} // namespace

void DrawBatch::UseTexture(SDL_Texture* texture) {
    if (texture != _texture) {
        // The waiting vertices belong to the old texture, so they must go out before it is
        // replaced.
        Flush();
        _texture = texture;
    }
}

void DrawBatch::Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, SDL_Color color) {
    _vertices.push_back({{a.x, a.y}, color, {0, 0}});
    _vertices.push_back({{b.x, b.y}, color, {0, 0}});
    _vertices.push_back({{c.x, c.y}, color, {0, 0}});
}

void DrawBatch::Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    _vertices.insert(_vertices.end(), {a, b, c});
}

void DrawBatch::ConvexPolygon(const std::vector<Engine::Vector2>& corners, SDL_Color color) {
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        Triangle(corners[0], corners[i], corners[i + 1], color);
    }
}

void DrawBatch::Flush() {
    if (_vertices.empty()) {
        return;
    }
    SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()), nullptr, 0);
    _sent += _vertices.size() / 3;
    _vertices.clear();
}

void ClipToHalfPlane(std::vector<Engine::Vector2>& polygon, Engine::Vector2 a, Engine::Vector2 b,
                     std::vector<Engine::Vector2>& scratch) {
    scratch.clear();
    const size_t count = polygon.size();
    for (size_t i = 0; i < count; ++i) {
        const Engine::Vector2 p = polygon[i];
        const Engine::Vector2 q = polygon[(i + 1) % count];
        const float dp = Cross(a, b, p);
        const float dq = Cross(a, b, q);
        if (dp >= 0) {
            scratch.push_back(p);
        }
        if ((dp >= 0) != (dq >= 0)) {
            // One value is negative and the other is not, so the divisor cannot be zero: dp 3 and
            // dq -1 cut at t = 0.75.
            const float t = dp / (dp - dq);
            scratch.push_back(p + (q - p) * t);
        }
    }
    // The old corners land in scratch, whose storage the next cut reuses.
    polygon.swap(scratch);
}

void ClipToTriangle(std::vector<Engine::Vector2>& polygon, Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c,
                    std::vector<Engine::Vector2>& scratch) {
    // The cuts keep the non-negative side, so a clockwise triangle is turned round first.
    if (Cross(a, b, c) < 0) {
        std::swap(b, c);
    }
    ClipToHalfPlane(polygon, a, b, scratch);
    ClipToHalfPlane(polygon, b, c, scratch);
    ClipToHalfPlane(polygon, c, a, scratch);
}

} // namespace Frontend
