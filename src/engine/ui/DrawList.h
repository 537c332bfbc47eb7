#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
class World;
}

namespace Engine::UI {

enum class DrawKind { Image, Text };

// One thing for the front end to draw over the world, in screen pixels. Images fill Quad with their sprite (or
// with plain colour when Sprite is empty), cut to FillPolygon(Fill); text labels lay their runs out inside Quad.
struct DrawItem {
    DrawKind Kind = DrawKind::Image;
    ScreenQuad Quad;
    Engine::Color Color; // the graphic's colour, times its canvas groups' alpha and its button's tint
    int SourceId = 0;    // instance id of the graphic it comes from

    std::string Sprite; // images
    ImageFill Fill;     // images

    std::shared_ptr<const std::vector<TextRun>> Runs; // text
    float FontSize = 0;                               // text: line height in pixels
    TextAlignment Alignment = TextAlignment::Center;  // text
    bool WordWrapping = true;                         // text
    std::string SpriteAsset;                          // text: where "<sprite=N>" pictures come from
};

// Everything the world's canvases show, back to front: canvases by sort order, each in its draw order (see
// Canvas::CollectGraphics). Fully transparent or flat graphics, and images whose fill shows nothing, are left out.
// Replaces the contents of out, so a front end can keep one list across frames.
void BuildDrawList(World& world, std::vector<DrawItem>& out);
std::vector<DrawItem> BuildDrawList(World& world);

} // namespace Engine::UI
