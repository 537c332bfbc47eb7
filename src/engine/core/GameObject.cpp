/*
 * Builds scene objects, attaches components and spreads activity down the hierarchy. An object
 * counts as active when its own flag is set, it is not marked for destroy and any parent it has is
 * active. RefreshActiveInHierarchy caches that answer and runs the component hooks when it
 * changes; SetActive triggers it. Parent and child objects are reached through the transforms.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name, bool active)
    : _name(std::move(name)), _activeSelf(active), _scene(&scene), _world(&scene.GetWorld()) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    // The raw pointer must be taken before ownership moves into the list below.
    _transform = transform.get();
    transform->_transform = _transform;
    transform->_world = _world;
    // A transform has no per-frame hooks: the frame loop need not call it once to find out.
    transform->_unusedHooks = Component::UNUSED_UPDATE | Component::UNUSED_FIXED_UPDATE |
                              Component::UNUSED_LATE_UPDATE | Component::UNUSED_TRIGGER_STAY;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

size_t GameObject::ChildObjectCount() const {
    return _transform->ChildCount();
}

GameObject& GameObject::ChildObject(size_t index) const {
    return _transform->GetChild(index).GetGameObject();
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = _transform->GetParent();
    return parent ? &parent->GetGameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    ref._transform = _transform;
    ref._world = _world;
    _components.push_back(std::move(component));
    // Must come before Awake, or a GetComponent there could return a cached miss from before this
    // component was added.
    ComponentsChanged();
    if (_activeInHierarchy && !_destroyMarked) {
        ref.InvokeAwake();
        ref.RefreshEnabledState();
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = ParentObject();
    const bool now = _activeSelf && !_destroyMarked && (parent == nullptr || parent->_activeInHierarchy);
    if (now != _activeInHierarchy) {
        // Stored before the hooks run, so they and the nested calls they make see the new state.
        _activeInHierarchy = now;
        // Index loops: a hook may add components or children while we walk.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (now) {
                c.InvokeAwake();
            }
            c.RefreshEnabledState();
            if (!_activeInHierarchy && now) {
                return; // a hook deactivated us again; that call already brought everything down
            }
        }
    }
    for (size_t i = 0; i < ChildObjectCount(); ++i) {
        GameObject& child = ChildObject(i);
        // Only children whose cached flag is out of date are refreshed, so a child switched off by
        // its own flag stays off and its subtree is not walked.
        if (child._activeInHierarchy != (child._activeSelf && !child._destroyMarked && _activeInHierarchy)) {
            child.RefreshActiveInHierarchy();
        }
    }
}

} // namespace Engine
