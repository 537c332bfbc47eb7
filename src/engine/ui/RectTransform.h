#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/WatcherList.h"
#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// An axis-aligned rectangle: corner (X, Y) with the smallest coordinates, and its extent.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Edges count as inside. A rectangle of negative extent holds nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    constexpr bool operator==(const Rect&) const = default;
};

// A rectangle as it lands on the screen, in pixels (origin bottom-left, y up): the point (u, v) of the unit square
// lies at Origin + AxisX * u + AxisY * v. Origin is the rectangle's own bottom-left corner, AxisX runs along its
// bottom edge and AxisY up its left edge; scaled or turned parents make the two axes longer, shorter or slanted.
struct ScreenQuad {
    Vector2 Origin;
    Vector2 AxisX;
    Vector2 AxisY;

    constexpr Vector2 At(float u, float v) const { return Origin + AxisX * u + AxisY * v; }
    Rect Bounds() const;                 // the smallest axis-aligned rectangle holding all four corners
    bool Contains(Vector2 screen) const; // edges included; a quad squashed to a line or a point holds nothing
    constexpr bool operator==(const ScreenQuad&) const = default;
};

// Where a rect transform sits on the screen: the screen point of its pivot, the screen vectors of one of its local
// units along its x and y, and its rectangle in local units relative to the pivot. Children are laid out inside Local.
struct LayoutFrame {
    Vector2 Origin;
    Vector2 UnitX{1, 0};
    Vector2 UnitY{0, 1};
    Rect Local;

    // The whole screen at scale pixels per unit: the frame a canvas gives its children.
    static LayoutFrame Screen(Vector2 screenSize, float scale);

    constexpr Vector2 ToScreen(Vector2 local) const { return Origin + UnitX * local.x + UnitY * local.y; }
    // None when the frame is squashed flat (a zero scale), so that no point maps back.
    std::optional<Vector2> ToLocal(Vector2 screen) const;
    ScreenQuad Quad() const { return {ToScreen(Local.Min()), UnitX * Local.Width, UnitY * Local.Height}; }
};

enum class Axis { Horizontal, Vertical };

// Something kept from a rect transform's layout values (anchors, pivot, anchored position, size delta) that wants to
// hear each change of them instead of comparing them on every use. It is told from inside the change, so it only
// notes that its copy is stale. It stops hearing when it or the rect transform goes.
class RectWatcher : public Watching<RectWatcher> {
public:
    virtual void RectChanged() = 0;

protected:
    RectWatcher() = default;
    ~RectWatcher() = default;
};

// The rectangle of a UI element, next to its object's Transform. All values are in canvas units (reference pixels of
// the canvas above it; see Canvas):
//   the anchors (AnchorMin, AnchorMax) are fractions of the parent's rectangle; equal anchors pin the element to one
//   point of its parent, spread anchors stretch it with the parent;
//   SizeDelta is the size beyond the span between the anchors (the plain size when the anchors meet);
//   AnchoredPosition moves the pivot away from its reference point between the anchors;
//   Pivot is the point of the element, as a fraction of its own size, that placement, rotation and scale turn about.
// The parent rectangle is the nearest parent object's rect transform, or the whole screen at the top (where the
// canvas sits). The Transform's local scale (x and y) and rotation apply around the pivot and carry on to the
// children; its local position is not used by UI layout. An object without a rect transform passes its parent's
// rectangle on unchanged.
class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor) {
        _anchorMin = anchor;
        LayoutChanged();
    }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor) {
        _anchorMax = anchor;
        LayoutChanged();
    }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
        LayoutChanged();
    }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) {
        _pivot = pivot;
        LayoutChanged();
    }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) {
        _anchoredPosition = position;
        LayoutChanged();
    }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size) {
        _sizeDelta = size;
        LayoutChanged();
    }

    // Sets the size along one axis as laid out now, keeping the anchors (the size delta takes up the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The laid-out size in canvas units, and the rectangle relative to the pivot.
    Vector2 Size() const { return ComputeFrame().Local.Size(); }
    Rect LocalRect() const { return ComputeFrame().Local; }

    // Screen placement, in pixels, computed afresh from the parents, the canvas and the world's screen size.
    LayoutFrame ComputeFrame() const;
    ScreenQuad GetScreenQuad() const { return ComputeFrame().Quad(); }
    Rect ScreenRect() const { return ComputeFrame().Quad().Bounds(); }
    bool ContainsScreenPoint(Vector2 screen) const { return ComputeFrame().Quad().Contains(screen); }
    // The pivot's screen point. Setting it moves the anchored position so the pivot lands there (nothing happens
    // under a flattened parent, or on a canvas, which always covers the screen).
    Vector2 ScreenPosition() const { return ComputeFrame().Origin; }
    void SetScreenPosition(Vector2 screen);

    // This element's frame inside its parent's frame.
    LayoutFrame LayoutIn(const LayoutFrame& parent) const;
    // The frame of any object: its canvas's screen frame, its rect transform laid out in its parent's frame, or
    // (without a rect transform) its parent's frame.
    static LayoutFrame FrameOf(const GameObject& object);

    // Tells watcher of every change of the layout values from now on; a watcher watches one rect at a time.
    void AddWatcher(RectWatcher& watcher) { _watchers.Add(watcher); }
    void RemoveWatcher(RectWatcher& watcher) { _watchers.Remove(watcher); }

private:
    LayoutFrame ParentFrame() const;
    void LayoutChanged() {
        _watchers.TellEach([](RectWatcher& watcher) { watcher.RectChanged(); });
    }

    WatcherList<RectWatcher> _watchers;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
};

} // namespace Engine::UI
