/*
 * Routes pointer events that reach it through the handler installed in the constructor. Route
 * raycasts a press against the canvases and stores the outcome in _presses under the pointer id;
 * later drags and the release read that entry instead of choosing a receiver again, and the
 * release erases it. Raycast finds the graphic, TargetFor climbs from it to an object, and Deliver
 * calls that object's pointer targets, while SendToWorld takes presses that hit no graphic.
 */
#include "engine/ui/PointerRouter.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

namespace Engine::UI {

PointerRouter::PointerRouter(World& world) : _world(&world) {
    // The handler captures this, so the input must not keep it longer than the router lives; the
    // destructor replaces it.
    _previousHandler = world.GetInput().SetPointerHandler([this](const PointerEvent& event) { Route(event); });
}

PointerRouter::~PointerRouter() {
    _world->GetInput().SetPointerHandler(std::move(_previousHandler));
}

Graphic* PointerRouter::Raycast(Vector2 screen) const {
    const CanvasRegistry* registry = _world->FindSystem<CanvasRegistry>();
    if (!registry) {
        return nullptr;
    }
    const std::vector<Canvas*> canvases = registry->Canvases();
    // Walks from the back, so it relies on the registry listing the topmost canvas last.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (Graphic* hit = (*canvas)->RaycastTopmost(screen)) {
            return hit;
        }
    }
    return nullptr;
}

GameObject* PointerRouter::TargetFor(const Graphic& hit) {
    for (const Transform* t = &hit.GetTransform(); t; t = t->GetParent()) {
        GameObject& object = t->GetGameObject();
        for (const PointerTarget* target : object.GetComponents<PointerTarget>()) {
            if (target->IsActiveAndEnabled()) {
                return &object;
            }
        }
        // Tested after the targets, so a pointer target on the canvas's own object can still take
        // the press, but nothing above it can.
        if (object.GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

void PointerRouter::Deliver(GameObject* target, const PointerEvent& event, bool releasedOverTarget) {
    if (!target) {
        return;
    }
    // Handles: a listener may add components to the object (or mark things for destruction) while we walk.
    std::vector<Handle<PointerTarget>> targets;
    for (PointerTarget* t : target->GetComponents<PointerTarget>()) {
        targets.emplace_back(t);
    }
    for (const Handle<PointerTarget>& handle : targets) {
        // Resolved and checked just before each call, so a target that an earlier listener
        // destroyed or disabled is skipped.
        PointerTarget* t = handle.Get();
        if (!t || !t->IsActiveAndEnabled()) {
            continue;
        }
        switch (event.Phase) {
        case PointerPhase::Down:
            t->HandlePointerDown(event);
            break;
        case PointerPhase::Drag:
            t->HandlePointerDrag(event);
            break;
        case PointerPhase::Up:
            t->HandlePointerUp(event, releasedOverTarget);
            break;
        }
    }
}

void PointerRouter::SendToWorld(const PointerEvent& event) const {
    if (_worldReceiver) {
        _worldReceiver(event);
    }
}

void PointerRouter::Route(const PointerEvent& event) {
    Press press;
    bool pressed = false;
    if (event.Phase == PointerPhase::Down) {
        const Graphic* hit = Raycast(event.Position);
        // Three outcomes: no hit goes to the world; a hit with a target keeps its object; a hit
        // without one leaves ToWorld false and the handle empty, so Deliver drops the whole
        // gesture.
        press = {hit == nullptr, hit ? Handle<GameObject>(TargetFor(*hit)) : Handle<GameObject>()};
        _presses[event.PointerId] = press; // a press whose release never came is forgotten here
        pressed = true;
    } else if (auto it = _presses.find(event.PointerId); it != _presses.end()) {
        press = it->second;
        pressed = true;
        if (event.Phase == PointerPhase::Up) {
            // press is already a copy, so the entry can go before any listener runs.
            _presses.erase(it);
        }
    }

    if (!pressed) {
        const Graphic* hit = Raycast(event.Position);
        if (!hit) {
            SendToWorld(event);
        } else {
            Deliver(TargetFor(*hit), event, event.Phase == PointerPhase::Up);
        }
        return;
    }
    if (press.ToWorld) {
        SendToWorld(event);
        return;
    }
    bool releasedOverTarget = false;
    if (event.Phase == PointerPhase::Up && press.Target) {
        const Graphic* hit = Raycast(event.Position);
        // Compares objects, not graphics: pressing a button's image and releasing on its child
        // label still counts if both lead to the same object. Released elsewhere, the pressed
        // object still gets its Up, with false.
        releasedOverTarget = hit && TargetFor(*hit) == press.Target.Get();
    }
    Deliver(press.Target.Get(), event, releasedOverTarget);
}

} // namespace Engine::UI
