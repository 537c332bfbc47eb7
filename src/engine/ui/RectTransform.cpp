/*
 * Computes where UI rectangles land on the screen, and solves the same layout backwards for the
 * setters. FrameOf climbs the parents to a canvas or the top of the hierarchy, then LayoutIn
 * places each rect transform inside its parent's frame on the way back down. Frames are not cached
 * here, so each query repeats that walk. The setters adjust only the size delta or the anchored
 * position, then call LayoutChanged so that watchers hear of it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

namespace {

// The signed area spanned by two vectors: zero when they are parallel, negative when b lies
// clockwise from a.
constexpr float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
constexpr Vector2 Multiply(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr float DEGENERATE_AREA = 1e-12f; // below this a frame is flat: nothing maps back into it

} // namespace

Rect ScreenQuad::Bounds() const {
    const Vector2 corners[] = {Origin, Origin + AxisX, Origin + AxisY, Origin + AxisX + AxisY};
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ScreenQuad::Contains(Vector2 screen) const {
    const float det = Cross(AxisX, AxisY);
    if (std::fabs(det) < DEGENERATE_AREA) {
        return false;
    }
    const Vector2 d = screen - Origin;
    // Solves d = AxisX * u + AxisY * v; crossing with one axis cancels its term. With AxisX (200,
    // 0), AxisY (0, 50) and d (50, 25), det is 10000, u is 2500 / 10000 = 0.25 and v is 5000 /
    // 10000 = 0.5. Dividing by the signed det keeps this right for mirrored quads too.
    const float u = Cross(d, AxisY) / det;
    const float v = Cross(AxisX, d) / det;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

LayoutFrame LayoutFrame::Screen(Vector2 screenSize, float scale) {
    LayoutFrame frame;
    frame.UnitX = {scale, 0};
    frame.UnitY = {0, scale};
    // Pixels become units here: 1920 x 1080 at scale 2 gives 960 x 540. The scale must not be
    // zero.
    frame.Local = {0, 0, screenSize.x / scale, screenSize.y / scale};
    return frame;
}

std::optional<Vector2> LayoutFrame::ToLocal(Vector2 screen) const {
    const float det = Cross(UnitX, UnitY);
    if (std::fabs(det) < DEGENERATE_AREA) {
        return std::nullopt;
    }
    const Vector2 d = screen - Origin;
    return Vector2{Cross(d, UnitY) / det, Cross(UnitX, d) / det};
}

LayoutFrame RectTransform::LayoutIn(const LayoutFrame& parent) const {
    const Vector2 parentMin = parent.Local.Min();
    const Vector2 parentSize = parent.Local.Size();
    const Vector2 anchorMin = parentMin + Multiply(parentSize, _anchorMin);
    const Vector2 anchorMax = parentMin + Multiply(parentSize, _anchorMax);
    const Vector2 span = anchorMax - anchorMin;
    // With a parent 800 wide starting at -400, anchors 0 and 1 and a size delta of -20, the span
    // is 800 and the size 780; a pivot of 0.5 then puts the pivot point at 0 and the left edge at
    // -390.
    const Vector2 size = span + _sizeDelta;
    const Vector2 pivotPoint = anchorMin + Multiply(span, _pivot) + _anchoredPosition;

    // Rotation and scale act in the element's own plane: only their x and y parts reach the screen.
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LocalScale();
    const Vector3 right = transform.LocalRotation() * Vector3::Right() * scale.x;
    const Vector3 up = transform.LocalRotation() * Vector3::Up() * scale.y;

    LayoutFrame frame;
    frame.Origin = parent.ToScreen(pivotPoint);
    // The new axes are expressed through the parent's, so rotation and scale accumulate down the
    // hierarchy.
    frame.UnitX = parent.UnitX * right.x + parent.UnitY * right.y;
    frame.UnitY = parent.UnitX * up.x + parent.UnitY * up.y;
    // Kept relative to the pivot, which sits at Origin; that is what makes rotation and scale turn
    // about it.
    frame.Local = {-size.x * _pivot.x, -size.y * _pivot.y, size.x, size.y};
    return frame;
}

LayoutFrame RectTransform::FrameOf(const GameObject& object) {
    // Ends the climb: a canvas's own rect transform and everything above it have no say in the
    // frame.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        return canvas->RootFrame();
    }
    const Transform* parent = object.GetTransform().GetParent();
    const LayoutFrame parentFrame =
        parent ? FrameOf(parent->GetGameObject()) : LayoutFrame::Screen(object.GetWorld().ScreenSize(), 1);
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        return rect->LayoutIn(parentFrame);
    }
    return parentFrame;
}

LayoutFrame RectTransform::ComputeFrame() const {
    return FrameOf(GetGameObject());
}

LayoutFrame RectTransform::ParentFrame() const {
    const Transform* parent = GetTransform().GetParent();
    return parent ? FrameOf(parent->GetGameObject()) : LayoutFrame::Screen(GetWorld().ScreenSize(), 1);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = ParentFrame().Local.Size();
    if (axis == Axis::Horizontal) {
        // The inverse of the size sum in LayoutIn: for size 500 in a parent 800 wide with anchors
        // 0.25 and 0.75, the delta is 500 - 400 = 100. With spread anchors the size changes again
        // when the parent's does.
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    }
    LayoutChanged();
}

void RectTransform::SetScreenPosition(Vector2 screen) {
    if (GetComponent<Canvas>()) {
        return;
    }
    const LayoutFrame parent = ParentFrame();
    const std::optional<Vector2> local = parent.ToLocal(screen);
    if (!local) {
        return;
    }
    const Vector2 anchorMin = parent.Local.Min() + Multiply(parent.Local.Size(), _anchorMin);
    const Vector2 anchorMax = parent.Local.Min() + Multiply(parent.Local.Size(), _anchorMax);
    // The pivot formula of LayoutIn solved for the anchored position; the two must change
    // together.
    _anchoredPosition = *local - (anchorMin + Multiply(anchorMax - anchorMin, _pivot));
    LayoutChanged();
}

} // namespace Engine::UI
