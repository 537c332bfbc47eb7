#include "ui/navigation/Navigation.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "ui/navigation/OverlayManager.h"
#include "ui/navigation/PanelManager.h"
#include "ui/navigation/PopupManager.h"

namespace Quill::Navigation {

namespace {

// Destroyed at the end of this frame, with its object or on its own.
bool IsLeaving(const Engine::Component& component) {
    return component.IsMarkedForDestroy() || component.GetGameObject().IsMarkedForDestroy();
}

// The first live manager of type T on an object active in the hierarchy, in any loaded scene of the world, scenes
// and objects in their order.
template <typename T>
T* FindManager(Engine::World& world) {
    for (const std::unique_ptr<Engine::Scene>& scene : world.Scenes()) {
        for (const std::unique_ptr<Engine::GameObject>& object : scene->Objects()) {
            if (object->IsMarkedForDestroy() || !object->ActiveInHierarchy()) {
                continue;
            }
            if (T* manager = object->GetComponent<T>(); manager && !IsLeaving(*manager)) {
                return manager;
            }
        }
    }
    return nullptr;
}

// A manager is kept only while it lives and belongs to the current world; otherwise it is looked up again.
template <typename T>
T* Cached(Engine::Handle<T>& cache) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        cache.Reset();
        return nullptr;
    }
    T* manager = cache.Get();
    if (!manager || IsLeaving(*manager) || &manager->GetWorld() != world) {
        cache = FindManager<T>(*world);
        manager = cache.Get();
    }
    return manager;
}

Engine::Handle<PanelManager> _panel;
Engine::Handle<PopupManager> _popup;
Engine::Handle<OverlayManager> _overlay;

} // namespace

PanelManager* Navigation::Panel() {
    return Cached(_panel);
}
PopupManager* Navigation::Popup() {
    return Cached(_popup);
}
OverlayManager* Navigation::Overlay() {
    return Cached(_overlay);
}

} // namespace Quill::Navigation
