/*
 * Builds canvases and UI elements for the engine's UI tests. A test makes a canvas in its world
 * first, then hangs elements or images below the canvas object or below other elements, each
 * placed by a Layout.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI::Testing {

// Placement of a test element, in canvas units.
struct Layout {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 Position;
    Vector2 Size{100, 100};
};

inline Canvas& MakeCanvas(World& world, const std::string& name = "Canvas", int sortOrder = 0) {
    // Created inactive and switched on last, so the canvas has its rect transform and sort order
    // by the time it becomes active.
    GameObject& go = world.CreateGameObject(name, nullptr, false);
    go.AddComponent<RectTransform>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    go.SetActive(true);
    return canvas;
}

inline GameObject& MakeElement(GameObject& parent, const std::string& name, const Layout& layout = {}) {
    GameObject& go = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    RectTransform& rect = go.AddComponent<RectTransform>();
    rect.SetAnchors(layout.AnchorMin, layout.AnchorMax);
    rect.SetPivot(layout.Pivot);
    rect.SetAnchoredPosition(layout.Position);
    rect.SetSizeDelta(layout.Size);
    return go;
}

// An element with an image on it; the image is a raycast target unless told otherwise.
inline Image& MakeImage(GameObject& parent, const std::string& name, const Layout& layout = {}) {
    return MakeElement(parent, name, layout).AddComponent<Image>();
}

// Zero size on top of anchors from 0 to 1 gives exactly the parent's rect, which is the full
// screen when the parent is the canvas object.
constexpr Layout FULL_SCREEN{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

} // namespace Engine::UI::Testing
