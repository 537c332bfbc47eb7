/*
 * Turns UI items into triangles in one shared batch, taken in list order so later items cover
 * earlier ones. Images go through DrawImage to DrawSprite; labels go through DrawText to the text
 * painter, which calls back into DrawSprite for pictures inside the text. Each item is first
 * reduced to a corner and two axes in drawing pixels, so turned or stretched items need no path of
 * their own. The layer and polygon vectors are scratch space that each sprite overwrites.
 */
#include "frontend/UiRenderer.h"

#include "engine/core/World.h"
#include "frontend/SdlColor.h"

namespace Frontend {

namespace {

// DrawSprite compares fills with this by value, so another polygon with the same four points in
// the same order counts as whole too.
const std::vector<Engine::Vector2> WHOLE = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Engine::Color Multiply(Engine::Color a, Engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Length(Engine::Vector2 v) {
    return v.Magnitude();
}

} // namespace

void UiRenderer::Draw(Engine::World& world, const ScreenMapping& mapping) {
    Engine::UI::BuildDrawList(world, _items);
    DrawItems(_items, mapping);
}

void UiRenderer::DrawItems(const std::vector<Engine::UI::DrawItem>& items, const ScreenMapping& mapping) {
    // The flush that ended the previous call left nothing waiting in this batch, so atlas textures
    // may be destroyed here.
    _text.StartFrame();
    DrawBatch& batch = _batch;
    batch.UseTexture(nullptr); // the atlas pages may have been made anew
    for (const Engine::UI::DrawItem& item : items) {
        if (item.Kind == Engine::UI::DrawKind::Image) {
            DrawImage(batch, item, mapping);
        } else {
            DrawText(batch, item, mapping);
        }
    }
    batch.Flush();
}

void UiRenderer::DrawSprite(DrawBatch& batch, std::string_view sprite, Engine::Vector2 origin, Engine::Vector2 axisU,
                            Engine::Vector2 axisV, Engine::Color color, const std::vector<Engine::Vector2>& fill) {
    if (fill.size() < 3) {
        return;
    }
    // Layers are described for the size in drawing pixels; axis lengths give it even when the quad
    // is turned.
    DescribeSprite(sprite, {Length(axisU), Length(axisV)}, _layers);
    batch.UseTexture(nullptr);
    const bool whole = fill == WHOLE;
    for (const SpriteLayer& layer : _layers) {
        const SDL_Color tint = ToSdlColor(Multiply(color, layer.Tint));
        // A fill polygon fans out from its first point; each fan triangle is convex, and so is every layer.
        for (size_t i = 1; i + 1 < fill.size(); ++i) {
            // Clipping changes the polygon in place, so each fan triangle starts from a fresh copy
            // of the layer. A five-point fill makes three triangles, i = 1 to 3.
            _polygon = layer.Polygon;
            if (!whole) {
                ClipToTriangle(_polygon, fill[0], fill[i], fill[i + 1], _scratch);
            }
            // The layer may lie outside this fan triangle and leave nothing to draw.
            if (_polygon.size() < 3) {
                continue;
            }
            _corners.clear();
            for (const Engine::Vector2 p : _polygon) {
                _corners.push_back(origin + axisU * p.x + axisV * p.y);
            }
            batch.ConvexPolygon(_corners, tint);
            // An unclipped layer is complete after one pass; a second would lay a translucent
            // colour over itself.
            if (whole) {
                break;
            }
        }
    }
}

void UiRenderer::DrawImage(DrawBatch& batch, const Engine::UI::DrawItem& item, const ScreenMapping& mapping) {
    const Engine::Vector2 origin = mapping.ScreenToOutput(item.Quad.At(0, 0));
    // Axes are differences of mapped corners, so any flip or scale in the mapping is already in
    // them.
    const Engine::Vector2 axisU = mapping.ScreenToOutput(item.Quad.At(1, 0)) - origin;
    const Engine::Vector2 axisV = mapping.ScreenToOutput(item.Quad.At(0, 1)) - origin;
    if (item.Fill.Method == Engine::UI::FillMethod::None) {
        DrawSprite(batch, item.Sprite, origin, axisU, axisV, item.Color, WHOLE); // most images: no polygon to make
        return;
    }
    DrawSprite(batch, item.Sprite, origin, axisU, axisV, item.Color, Engine::UI::FillPolygon(item.Fill));
}

void UiRenderer::DrawText(DrawBatch& batch, const Engine::UI::DrawItem& item, const ScreenMapping& mapping) {
    if (!item.Runs) {
        return;
    }
    // The box's top-left corner and its axes in the drawing (y down); layout runs in drawing pixels.
    const Engine::Vector2 topLeft = mapping.ScreenToOutput(item.Quad.At(0, 1));
    const Engine::Vector2 right = mapping.ScreenToOutput(item.Quad.At(1, 1)) - topLeft;
    const Engine::Vector2 down = mapping.ScreenToOutput(item.Quad.At(0, 0)) - topLeft;
    const float width = Length(right);
    const float height = Length(down);
    // Also guards the divisions below, which turn the axes into unit vectors: (200, 0) over width
    // 200 is (1, 0).
    if (width <= 0 || height <= 0) {
        return;
    }
    const TextFrame frame{topLeft, right / width, down / height, {width, height}};
    const Engine::Color color = item.Color;
    const std::string& asset = item.SpriteAsset;
    // Font size is scaled to drawing pixels like the box: 24 at a Scale of 1.5 lays out at 36.
    _text.Draw(batch, *item.Runs, item.FontSize * mapping.Scale, item.Alignment, item.WordWrapping, frame,
               ToSdlColor(color), [&](int sprite, const TextFrame& square) {
                   // The square's unit point (u, v up) in the drawing: from its bottom-left corner.
                   const Engine::Vector2 bottomLeft = square.At({0, square.Size.y});
                   // Down is negated because v runs up. Pictures take only the label's alpha, so
                   // they fade with the text but keep their own colours.
                   DrawSprite(batch, InlineSpriteName(asset, sprite), bottomLeft, square.Right * square.Size.x,
                              square.Down * -square.Size.y, {1, 1, 1, color.a}, WHOLE);
               });
}

} // namespace Frontend
