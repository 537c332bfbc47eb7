/*
 * Flattens the world's canvases into a list of items to draw. Each graphic visited is described in
 * screen pixels, with group alpha and button tint already multiplied into its colour, and is
 * dropped if it would show nothing. Items are appended in visiting order, which is what keeps the
 * list back to front.
 */
#include "engine/ui/DrawList.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

namespace {

constexpr float MIN_AREA = 1e-6f; // square pixels; anything smaller draws nothing

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The cross product of the two axes is the quad's area; its sign is dropped, so mirrored quads
// count too.
bool HasArea(const ScreenQuad& quad) {
    return std::fabs(quad.AxisX.x * quad.AxisY.y - quad.AxisX.y * quad.AxisY.x) >= MIN_AREA;
}

bool FillShowsNothing(const ImageFill& fill) {
    // The negated comparison makes a NaN amount show nothing, as FillPolygon does.
    return fill.Method != FillMethod::None && !(fill.Amount > 0);
}

void Describe(const GraphicVisit& visit, std::vector<DrawItem>& out) {
    const Graphic& graphic = *visit.Target;
    DrawItem item;
    item.Quad = visit.Frame.Quad();
    item.Color = graphic.GetColor();
    item.Color.a *= visit.Alpha;
    item.SourceId = graphic.GetInstanceID();
    // Sizes are tested apart from the area, which would come out positive for a width and height
    // that are both negative.
    if (visit.Frame.Local.Width <= 0 || visit.Frame.Local.Height <= 0 || !HasArea(item.Quad)) {
        return;
    }

    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        // Only a button on the image's own object tints it.
        if (const Button* button = image->GetComponent<Button>()) {
            item.Color = Multiply(item.Color, button->CurrentTint());
        }
        if (FillShowsNothing(image->Fill())) {
            return;
        }
        item.Kind = DrawKind::Image;
        item.Sprite = image->Sprite();
        item.Fill = image->Fill();
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        if (text->Runs()->empty()) {
            return;
        }
        item.Kind = DrawKind::Text;
        item.Runs = text->Runs();
        // The length of UnitY turns the font size from canvas units into pixels.
        item.FontSize = text->FontSize() * std::sqrt(visit.Frame.UnitY.SqrMagnitude());
        item.Alignment = text->Alignment();
        item.WordWrapping = text->WordWrapping();
        item.SpriteAsset = text->SpriteAsset();
    } else {
        return;
    }
    // Tested last, because a button's tint can also bring alpha to 0.
    if (item.Color.a <= 0) {
        return;
    }
    out.push_back(std::move(item));
}

} // namespace

void BuildDrawList(World& world, std::vector<DrawItem>& out) {
    // Cleared before the registry lookup, so a world without one yields an empty list, not the
    // previous frame's.
    out.clear();
    const CanvasRegistry* registry = world.FindSystem<CanvasRegistry>();
    if (!registry) {
        return;
    }
    for (const Canvas* canvas : registry->Canvases()) {
        for (const GraphicVisit& visit : canvas->CollectGraphics()) {
            Describe(visit, out);
        }
    }
}

std::vector<DrawItem> BuildDrawList(World& world) {
    std::vector<DrawItem> out;
    BuildDrawList(world, out);
    return out;
}

} // namespace Engine::UI
