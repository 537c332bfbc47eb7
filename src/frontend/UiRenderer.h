#pragma once

#include <SDL.h>

#include <vector>

#include "engine/ui/DrawList.h"
#include "frontend/DrawBatch.h"
#include "frontend/ScreenMapping.h"
#include "frontend/SpriteShapes.h"
#include "frontend/TextPainter.h"

namespace Engine {
class World;
}

namespace Frontend {

// Draws the world's UI canvases over whatever is drawn already: the engine's draw list (images with their colour,
// fill and sprite shape, text labels with inline pictures), in its order, mapped from the engine's screen into the
// drawing. Canvas scaling is the engine's: sizes in the list are screen pixels already. Button tints come through
// the list's colours.
class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, TextPainter& text) : _renderer(renderer), _text(text), _batch(renderer) {}

    void Draw(Engine::World& world, const ScreenMapping& mapping);
    // Draws list items that someone else made (tests, tools); Draw builds the world's list and calls this.
    void DrawItems(const std::vector<Engine::UI::DrawItem>& items, const ScreenMapping& mapping);

    size_t LastItemCount() const { return _items.size(); }

private:
    void DrawImage(DrawBatch& batch, const Engine::UI::DrawItem& item, const ScreenMapping& mapping);
    void DrawText(DrawBatch& batch, const Engine::UI::DrawItem& item, const ScreenMapping& mapping);
    // A sprite's layers in an affine frame: unit point (u, v) lands at origin + axisU * u + axisV * v (drawing pixels).
    void DrawSprite(DrawBatch& batch, std::string_view sprite, Engine::Vector2 origin, Engine::Vector2 axisU,
                    Engine::Vector2 axisV, Engine::Color color, const std::vector<Engine::Vector2>& fill);

    SDL_Renderer* _renderer;
    TextPainter& _text;
    std::vector<Engine::UI::DrawItem> _items;
    DrawBatch _batch; // kept between frames so its vertex store keeps its size
    std::vector<SpriteLayer> _layers;
    std::vector<Engine::Vector2> _polygon;
    std::vector<Engine::Vector2> _scratch;
    std::vector<Engine::Vector2> _corners;
};

} // namespace Frontend
