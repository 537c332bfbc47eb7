#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Scene;
class Transform;
class World;

// A scene object: a name, a tag, a layer, an active flag, a transform and an ordered list of components it owns.
// Created through Scene::CreateGameObject or World::CreateGameObject; owned by its scene; destroyed with
// World::Destroy at the end of the frame.
//
// Building a multi-component object so that each Awake sees the others: create it inactive, add the components,
// then SetActive(true).
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string_view tag) {
        _tag = tag;
        ++_tagChanges;
    }
    // Counts SetTag calls, so a caller that checked the tag once can tell it still holds without comparing text.
    uint32_t TagChanges() const { return _tagChanges; }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    bool IsMarkedForDestroy() const { return _destroyMarked; }

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    World& GetWorld() const { return *_world; } // the scene's world, which never changes

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // First component of type T (or derived from it), the transform included; none when absent.
    template <typename T>
    T* GetComponent() const {
        // Lookups repeat every frame (contacts, rays); the answer per type is kept until the components change.
        const std::type_info* type = &typeid(T);
        for (const auto& [cachedType, component] : _lookupCache) {
            if (cachedType == type) {
                return static_cast<T*>(component);
            }
        }
        T* found = nullptr;
        for (const auto& c : _components) {
            if (!c->IsMarkedForDestroy()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    found = typed;
                    break;
                }
            }
        }
        _lookupCache.emplace_back(type, found);
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsMarkedForDestroy()) {
                out.push_back(typed);
            }
        }
        return out;
    }
    // Depth first, this object first. Inactive objects are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        auto visit = [&found](const GameObject& go) {
            found = go.template GetComponent<T>();
            return found == nullptr;
        };
        VisitHierarchy(includeInactive, visit);
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        auto visit = [&out](const GameObject& go) {
            for (T* c : go.template GetComponents<T>()) {
                out.push_back(c);
            }
            return true;
        };
        VisitHierarchy(includeInactive, visit);
        return out;
    }
    // This object first, then its parents.
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Counts changes to the component list (one added, marked for destroy or removed), so a caller that sorted the
    // components once can tell its answer still holds.
    uint64_t ComponentChanges() const { return _componentChanges; }

private:
    friend class Scene;
    friend class World;
    friend class Transform;

    GameObject(Scene& scene, std::string name, bool active);

    void Attach(std::unique_ptr<Component> component);
    // Recomputes the cached active-in-hierarchy flag of this object and its children, calling the hooks on change.
    void RefreshActiveInHierarchy();
    // Calls visit(object) depth first; visit returns false to stop. Returns false once stopped.
    size_t ChildObjectCount() const;
    GameObject& ChildObject(size_t index) const;
    GameObject* ParentObject() const;
    template <typename Visit>
    bool VisitHierarchy(bool includeInactive, Visit& visit) const;

    std::string _name;
    std::string _tag = "Untagged";
    uint32_t _tagChanges = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyMarked = false; // World::Destroy was called; hooks run and memory goes at the end of the frame
    bool _destroyDone = false;   // its disable and destroy hooks ran; removed at the next compaction
    Scene* _scene;               // owning scene
    uint64_t _arrival = 0;       // when it came into its scene (World::_nextArrival), which orders the scene's objects
    World* _world;               // its scene's, kept at hand (asked for constantly)
    Transform* _transform;       // first of _components
    std::vector<std::unique_ptr<Component>> _components;
    // GetComponent answers by type (T* stored as void*, none included); cleared whenever the components change.
    mutable std::vector<std::pair<const std::type_info*, void*>> _lookupCache;
    uint64_t _componentChanges = 0;
    void ComponentsChanged() {
        _lookupCache.clear();
        ++_componentChanges;
    }
};

} // namespace Engine

namespace Engine {

template <typename Visit>
bool GameObject::VisitHierarchy(bool includeInactive, Visit& visit) const {
    if (!includeInactive && !_activeInHierarchy) {
        return true;
    }
    if (!visit(const_cast<GameObject&>(*this))) { // the walk is const; what the visitor does is its business
        return false;
    }
    for (size_t i = 0; i < ChildObjectCount(); ++i) {
        if (!ChildObject(i).VisitHierarchy(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (T* found = go->template GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyMarked && _gameObject->ActiveInHierarchy() && !_gameObject->IsMarkedForDestroy();
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

} // namespace Engine
