/*
 * Walks a canvas's object tree to list its graphics or find the one under a point, works out the
 * scale from canvas units to pixels, and keeps a world's enabled canvases in order. Both walks
 * hand the layout frame and group settings down from parent to child; they must skip the same
 * objects and apply groups alike, or pointers would meet something other than what is drawn on
 * top. Enabling and disabling a canvas updates the registry's list, which is filtered and sorted
 * at each request.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"

namespace Engine::UI {

namespace {

// Alpha and blocksRaycasts are taken by value, so what a group changes here reaches this object's
// graphics and its subtree but not its siblings.
void CollectFrom(const GameObject& object, const LayoutFrame& frame, float alpha, bool blocksRaycasts,
                 std::vector<GraphicVisit>& out) {
    const auto& components = object.Components();
    // Groups get a pass of their own before the graphics, so a group counts even when it comes
    // after a graphic in component order.
    for (const auto& component : components) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (group && group->IsActiveAndEnabled()) {
            alpha *= group->Alpha();
            blocksRaycasts = blocksRaycasts && group->BlocksRaycasts();
        }
    }
    for (const auto& component : components) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->IsActiveAndEnabled()) {
            out.push_back({graphic, frame, alpha, blocksRaycasts});
        }
    }
    const Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>()) {
            continue;
        }
        // A child without a rect transform adds no layout of its own: its children are placed in
        // the frame it was given.
        const RectTransform* rect = child.GetComponent<RectTransform>();
        CollectFrom(child, rect ? rect->LayoutIn(frame) : frame, alpha, blocksRaycasts, out);
    }
}

// CollectFrom's list read from its back: the children from the last, each subtree before the object's own graphics
// (from the last component), stopping at the first graphic that takes the pointer at screen.
Graphic* RaycastFrom(const GameObject& object, const LayoutFrame& frame, bool blocksRaycasts, Vector2 screen) {
    // GetComponent keeps its answers, and finds every component that can count here (those marked for destroy are
    // not active), so objects without groups or graphics are passed over without a cast per component.
    const auto& components = object.Components();
    if (object.GetComponent<CanvasGroup>()) {
        for (const auto& component : components) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group && group->IsActiveAndEnabled()) {
                blocksRaycasts = blocksRaycasts && group->BlocksRaycasts();
            }
        }
    }
    if (!blocksRaycasts) {
        return nullptr; // nor does anything below it block them
    }
    const Transform& transform = object.GetTransform();
    // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and
    // an object without children skips the loop.
    for (size_t i = transform.ChildCount(); i-- > 0;) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>()) {
            continue;
        }
        const RectTransform* rect = child.GetComponent<RectTransform>();
        if (Graphic* hit = RaycastFrom(child, rect ? rect->LayoutIn(frame) : frame, blocksRaycasts, screen)) {
            return hit;
        }
    }
    if (!object.GetComponent<Graphic>() || !frame.Quad().Contains(screen)) {
        return nullptr; // the object's graphics all lie in its frame
    }
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        auto* graphic = dynamic_cast<Graphic*>(component->get());
        if (graphic && graphic->IsActiveAndEnabled() && graphic->RaycastTarget()) {
            return graphic;
        }
    }
    return nullptr;
}

} // namespace

Graphic* Canvas::RaycastTopmost(Vector2 screen) const {
    return IsActiveAndEnabled() ? RaycastFrom(GetGameObject(), RootFrame(), true, screen) : nullptr;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // NaN has to be caught first: clamp would let it through, and as NaN differs from itself,
    // every later call would count as a change.
    const float clamped = std::isnan(match) ? 0.5f : std::clamp(match, 0.0f, 1.0f);
    if (clamped != _match) {
        ++s_settingsChanges;
    }
    _match = clamped;
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(GetWorld().ScreenSize());
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
    const Vector2 reference = _referenceResolution;
    // Written as a negated test so that NaN sizes also give 1; past this point both ratios are
    // positive and their logarithms exist.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) {
        return 1;
    }
    if (_scale.Known && _scale.Screen == screen && _scale.Reference == reference && _scale.Match == _match) {
        return _scale.Factor;
    }
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms makes doubling one side and halving the other cancel out at match 0.5.
    // For a 2160x1920 screen and a 1080x1920 reference the logs are 1 and 0, so the factor is
    // 2^0.5, about 1.41.
    _scale = {screen, reference, _match, std::exp2(logWidth + (logHeight - logWidth) * _match), true};
    return _scale.Factor;
}

LayoutFrame Canvas::RootFrame() const {
    const Vector2 screen = GetWorld().ScreenSize();
    const float scale = ScaleFactorFor(screen);
    // The scale is compared as well as the screen, since a new reference resolution or match
    // changes the frame while the screen stays the same.
    if (!_root.Known || !(_root.Screen == screen) || _root.Scale != scale) {
        _root = {screen, scale, LayoutFrame::Screen(screen, scale), true};
    }
    return _root.Frame;
}

std::vector<GraphicVisit> Canvas::CollectGraphics() const {
    std::vector<GraphicVisit> out;
    if (IsActiveAndEnabled()) {
        CollectFrom(GetGameObject(), RootFrame(), 1, true, out);
    }
    return out;
}

void Canvas::OnEnable() {
    World& world = GetWorld();
    world.GetSystem<CanvasRegistry>().Add(*this);
    world.GetSystem<PointerRouter>(); // a world with a canvas routes pointers through it
}

void Canvas::OnDisable() {
    if (auto* registry = GetWorld().FindSystem<CanvasRegistry>()) {
        registry->Remove(*this);
    }
}

void CanvasRegistry::Add(Canvas& canvas) {
    // A fresh number at each enable: a canvas turned off and on again moves in front of others
    // with the same sort order.
    canvas._enableSequence = _nextSequence++;
    _canvases.emplace_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) {
    // Also sweeps out handles that no longer name a canvas.
    std::erase_if(_canvases, [&](const Handle<Canvas>& h) { return h.IsNone() || h.Get() == &canvas; });
}

std::vector<Canvas*> CanvasRegistry::Canvases() const {
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& handle : _canvases) {
        // Entries are checked again here, so a canvas that is gone or inactive is left out even
        // while its handle is still listed.
        if (Canvas* canvas = handle.Get(); canvas && canvas->IsActiveAndEnabled()) {
            out.push_back(canvas);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder()
                                                : a->_enableSequence < b->_enableSequence;
    });
    return out;
}

} // namespace Engine::UI
