#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "frontend/DrawBatch.h"
#include "frontend/ScreenMapping.h"
#include "frontend/TextPainter.h"

namespace Engine {
class Camera;
class GameObject;
class ParticleEffect;
class Visual;
class World;
} // namespace Engine

namespace Frontend {

struct WorldDrawStats {
    size_t Visuals = 0;   // shapes drawn
    size_t Triangles = 0; // sent to the renderer, stripes and particles included
    size_t Particles = 0;
    size_t Labels = 0;
};

// Draws what the world's main camera sees: every active object's enabled Visual as a flat-shaded solid, lit by one
// fixed light, projected on the CPU exactly as the camera projects (so drawn things land where the game's rays and
// screen points expect them), and every playing particle effect as small squares. The engine's screen lands in the
// drawing as the mapping says; the screen's rectangle is first filled with the camera's background colour.
//
// Order, painter's style: flat things lying on the ground (roads, patches, slots, character bases) first, lower
// before higher and larger before smaller, so what lies on something draws over it; then solids and particles from
// the farthest to the nearest, each solid's back faces left out; labels last, over everything, farthest first.
// What the game shows besides shape, size and colour:
//   a BuffMaterial beside a box visual draws scrolling stripes on its top, at the material's texture offset;
//   a Visual's Label is drawn at the front of its top;
//   sizes that the game changes each frame (a miner's bag growing with its load) are read afresh every frame.
class WorldRenderer {
public:
    static constexpr Engine::Vector3 LIGHT_DIRECTION{0.35f, -0.8f, 0.5f}; // the way the light travels, unnormalised
    static constexpr float AMBIENT = 0.42f;
    static constexpr float DIFFUSE = 0.6f;
    static constexpr int STRIPE_BANDS = 3; // light stripes per texture repeat

    WorldRenderer(SDL_Renderer* renderer, TextPainter& text) : _renderer(renderer), _text(text), _batch(renderer) {}

    void Draw(Engine::World& world, const ScreenMapping& mapping);
    const WorldDrawStats& LastStats() const { return _stats; }

    // The colour of a face with this outward normal (any length): ambient plus diffuse light.
    static Engine::Color Shade(Engine::Color tint, Engine::Vector3 normal);

    // A world point in drawing pixels, as the camera projects it; none behind the near plane.
    static std::optional<Engine::Vector2> Project(const Engine::Camera& camera, Engine::Vector3 world,
                                                  const ScreenMapping& mapping);

private:
    struct Placement {
        Engine::Vector3 Position;
        Engine::Quaternion Rotation;
        Engine::Vector3 Scale = Engine::Vector3::One();

        Engine::Vector3 Apply(Engine::Vector3 local) const {
            return Position + Rotation * Engine::Vector3::Scale(Scale, local);
        }
    };
    struct View;
    struct Item {
        const Engine::Visual* Shape = nullptr;
        const Engine::ParticleEffect* Effect = nullptr;
        Placement Place;
        Engine::Vector3 Centre;
        float Depth = 0;
        bool Ground = false;
        int TopStep = 0; // ground things: world height of the top, in steps of a millimetre
        float Area = 0;  // ground things: square world units
        size_t Order = 0;
        std::optional<Engine::Vector2> TextureOffset;
    };
    struct Label {
        std::string_view Text;  // the visual's own, alive while the frame is drawn
        Engine::Vector2 Centre; // drawing pixels
        float Height;
        float Depth;
    };

    void Collect(const Engine::GameObject& object, const Placement& parent, const View& view);
    void AddVisual(const Engine::Visual& visual, const Engine::GameObject& object, const Placement& place,
                   const View& view);
    void DrawShape(const Item& item, const View& view);
    void DrawStripes(const Item& item, const View& view);
    void DrawParticles(const Item& item, const View& view);
    void QueueLabel(const Item& item, const View& view);
    // Clips a world-space polygon to the near plane, projects it and adds it to the batch.
    void FillWorldPolygon(const Engine::Vector3* corners, size_t count, SDL_Color color, const View& view);

    SDL_Renderer* _renderer;
    TextPainter& _text;
    std::vector<Item> _items;
    std::vector<Label> _labels;
    std::vector<Engine::Vector3> _local;
    std::vector<Engine::Vector3> _clip;
    std::vector<Engine::Vector3> _clipScratch;
    std::vector<Engine::Vector2> _projected;
    std::vector<Engine::Vector2> _band;
    std::vector<Engine::Vector2> _bandScratch;
    DrawBatch _batch; // kept between frames so its vertex store keeps its size
    WorldDrawStats _stats;
};

} // namespace Frontend
