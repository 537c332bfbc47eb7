#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Graphic;

// One graphic met by a canvas walk, with what the walk worked out above it.
struct GraphicVisit {
    Graphic* Target = nullptr;
    LayoutFrame Frame;          // the graphic's object's frame
    float Alpha = 1;            // product of the canvas groups above it, its own object's included
    bool BlocksRaycasts = true; // false under a canvas group that lets pointers through
};

// The root of a UI tree, drawn over the world. Put it on a root object; every object below it with a rect transform
// is laid out against the whole screen, in canvas units: reference pixels scaled to the real screen.
//
// Scaling follows the screen's width, its height, or a blend of the two: with the width ratio w and height ratio h
// of screen to reference resolution, one canvas unit is 2^(log2 w + (log2 h - log2 w) * match) pixels. Match 0 keeps
// the reference width across the screen, 1 the reference height, 0.5 weighs both (the default).
//
// Canvases draw back to front by sort order (lower first); equal orders draw in the order they were enabled. A
// canvas placed below another canvas's object is its own canvas: the outer one skips that subtree.
class Canvas final : public Component {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 pixels) {
        if (!(pixels == _referenceResolution)) {
            ++s_settingsChanges;
        }
        _referenceResolution = pixels;
    }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match); // clamped to [0, 1]
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // Grows whenever any canvas's reference resolution or match changes (setting the value it holds changes
    // nothing): what keeps placements made against canvas frames compares it once instead of every canvas's settings.
    static uint64_t SettingsChanges() { return s_settingsChanges; }

    // Screen pixels per canvas unit for the world's current screen size (1 when either size is not positive).
    float ScaleFactor() const;
    // The whole screen, in canvas units: the frame the canvas's children are laid out in.
    LayoutFrame RootFrame() const;

    // Every graphic of this canvas that is active and enabled, in draw order: depth first from the canvas object,
    // each object's graphics (in component order) before its children, children in sibling order. Later entries
    // draw over earlier ones, so hit tests read the list from the back.
    std::vector<GraphicVisit> CollectGraphics() const;
    // The entry of CollectGraphics nearest its back that blocks raycasts, is a raycast target and whose frame holds
    // the screen point, or none: the graphic a pointer there meets first. Walks the tree from its last-drawn end and
    // stops at the hit, without building the list.
    Graphic* RaycastTopmost(Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasRegistry;
    float ScaleFactorFor(Vector2 screen) const;

    static inline uint64_t s_settingsChanges = 0;

    Vector2 _referenceResolution{1080, 1920};
    float _match = 0.5f;
    int _sortOrder = 0;
    uint64_t _enableSequence = 0; // set by the registry; breaks sort-order ties
    // The last scale factor and what it was worked out from (every screen-space placement asks for it).
    struct Scale {
        Vector2 Screen;
        Vector2 Reference;
        float Match = 0;
        float Factor = 0;
        bool Known = false;
    };
    mutable Scale _scale;
    // The last root frame and the screen size and scale it was made for.
    struct Root {
        Vector2 Screen;
        float Scale = 0;
        LayoutFrame Frame;
        bool Known = false;
    };
    mutable Root _root;
};

// The enabled canvases of one world. Canvases add themselves when enabled and leave when disabled.
class CanvasRegistry final : public WorldSystem {
public:
    explicit CanvasRegistry(World&) {}

    // Back to front: by sort order, then by the order they were enabled.
    std::vector<Canvas*> Canvases() const;

private:
    friend class Canvas;
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    std::vector<Handle<Canvas>> _canvases;
    uint64_t _nextSequence = 1;
};

} // namespace Engine::UI
