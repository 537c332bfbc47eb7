#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math/Vector.h"

namespace Frontend {

// Triangles waiting to be drawn with one texture (or none), sent to SDL_RenderGeometry in one call. Changing the
// texture, or Flush, sends what is waiting, so the order of drawing is the order of adding.
class DrawBatch {
public:
    explicit DrawBatch(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~DrawBatch() { Flush(); }
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    void UseTexture(SDL_Texture* texture);
    // Corners in drawing pixels; uv only matters with a texture.
    void Triangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c, SDL_Color color);
    void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    // A convex polygon, fanned from its first corner.
    void ConvexPolygon(const std::vector<Engine::Vector2>& corners, SDL_Color color);
    void Flush();

    size_t TrianglesSent() const { return _sent; }

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    std::vector<SDL_Vertex> _vertices;
    size_t _sent = 0;
};

// Sutherland-Hodgman: the part of a convex polygon on the side of the line through a and b where cross(b - a, p - a)
// is not negative (to the left, in a y-up frame).
void ClipToHalfPlane(std::vector<Engine::Vector2>& polygon, Engine::Vector2 a, Engine::Vector2 b,
                     std::vector<Engine::Vector2>& scratch);
// The part of a convex polygon inside a triangle of either winding.
void ClipToTriangle(std::vector<Engine::Vector2>& polygon, Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c,
                    std::vector<Engine::Vector2>& scratch);

} // namespace Frontend
