#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// How an image shows only part of itself: None draws it whole, Horizontal and Vertical crop it to a growing band,
// Radial360 sweeps it like a clock hand around its centre.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal fills grow from the left edge unless Right; vertical fills from the bottom unless
// Top; radial fills start at the named edge's middle.
enum class FillOrigin { Bottom, Right, Top, Left };

struct ImageFill {
    FillMethod Method = FillMethod::None;
    FillOrigin Origin = FillOrigin::Bottom;
    float Amount = 1;      // 0 shows nothing, 1 the whole image
    bool Clockwise = true; // radial fills only
    constexpr bool operator==(const ImageFill&) const = default;
};

// The part of the image's unit square (u right, v up) that a fill shows, as a polygon whose triangles fan out from
// its first point (a radial fill starts at the centre). Empty when nothing shows; the whole square for None.
std::vector<Vector2> FillPolygon(const ImageFill& fill);

// A picture, or a plain coloured rectangle when it has no sprite, filling its rect transform. The sprite is named;
// the front end finds the picture. Raycast target by default.
class Image final : public Graphic {
public:
    Image() : Graphic(true) {}
    explicit Image(std::string sprite) : Graphic(true), _sprite(std::move(sprite)) {}

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    const ImageFill& Fill() const { return _fill; }
    FillMethod GetFillMethod() const { return _fill.Method; }
    void SetFillMethod(FillMethod method) { _fill.Method = method; }
    FillOrigin GetFillOrigin() const { return _fill.Origin; }
    void SetFillOrigin(FillOrigin origin) { _fill.Origin = origin; }
    bool FillClockwise() const { return _fill.Clockwise; }
    void SetFillClockwise(bool clockwise) { _fill.Clockwise = clockwise; }
    // Used by the fill methods other than None. Clamped to [0, 1]; not a number counts as 0.
    float FillAmount() const { return _fill.Amount; }
    void SetFillAmount(float amount);

private:
    std::string _sprite;
    ImageFill _fill;
};

} // namespace Engine::UI
