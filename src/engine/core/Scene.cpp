/*
 * Keeps a scene's objects in arrival order in two parallel vectors, the owning pointers and their
 * arrival numbers. Moving an object to another scene leaves an empty slot in the old one, so loops
 * here skip null entries, and the slots are closed later without changing the order. Adopt and
 * Release pass ownership between scenes, while RemoveDestroyed frees the objects whose destroy
 * work is done.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : _world(&world), _name(std::move(name)), _buildIndex(buildIndex) {}

// Objects still here are freed without hooks; the world runs the hooks before it drops a scene.
Scene::~Scene() = default;

// A parent from another scene passes the call on to that scene, where the check then succeeds, so
// it is passed on once.
GameObject& Scene::CreateGameObject(std::string name, Transform* parent, bool active) {
    if (parent && &parent->GetGameObject().GetScene() != this) {
        Log::Error("Scene::CreateGameObject: parent '" + parent->GetGameObject().GetName() +
                   "' belongs to another scene; the object is created there");
        return parent->GetGameObject().GetScene().CreateGameObject(std::move(name), parent, active);
    }
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name), active));
    GameObject& ref = *object;
    Adopt(std::move(object));
    if (parent) {
        ref.GetTransform().SetParent(parent, false); // also works out active-in-hierarchy
    } else {
        ref.RefreshActiveInHierarchy();
    }
    return ref;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (object && !object->IsMarkedForDestroy() && object->GetTransform().GetParent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object && !object->IsMarkedForDestroy() && object->GetName() == name) {
            return object.get();
        }
    }
    return nullptr;
}

// The counter belongs to the world, so a moved object gets a higher number than those already
// here, and appending keeps _arrivals rising, as the search in IndexOf needs.
void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_arrival = _world->_nextArrival++;
    _arrivals.push_back(object->_arrival);
    _objects.push_back(std::move(object));
}

size_t Scene::IndexOf(const GameObject& object) const {
    const auto it = std::lower_bound(_arrivals.begin(), _arrivals.end(), object._arrival);
    const size_t index = static_cast<size_t>(it - _arrivals.begin());
    // With arrivals 3, 7, 9, number 7 gives slot 1; the pointer check turns away a hole or an
    // object of another scene.
    return index < _objects.size() && _objects[index].get() == &object ? index : _objects.size();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const size_t index = IndexOf(object);
    if (index == _objects.size()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> released = std::move(_objects[index]);
    ++_holes;
    // Of four slots, two holes stay (4 > 4 fails) and a third closes them (6 > 4).
    if (_holes * 2 > _objects.size()) {
        CloseHoles();
    }
    return released;
}

void Scene::CloseHoles() const {
    if (_holes == 0) {
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i]) {
            _objects[kept] = std::move(_objects[i]);
            _arrivals[kept] = _arrivals[i];
            ++kept;
        }
    }
    _objects.resize(kept);
    _arrivals.resize(kept);
    _holes = 0;
}

void Scene::RemoveDestroyed() {
    size_t kept = 0;
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i] && !_objects[i]->_destroyDone) {
            if (kept != i) {
                _objects[kept] = std::move(_objects[i]);
                _arrivals[kept] = _arrivals[i];
            }
            ++kept;
        } else if (_objects[i]) {
            // The per-frame lists hold plain component pointers, so these are taken out before the
            // object is freed.
            for (const auto& component : _objects[i]->_components) {
                _world->UnlistAll(*component);
            }
            _objects[i].reset(); // freed in list order
        }
    }
    _objects.resize(kept);
    _arrivals.resize(kept);
    _holes = 0;
}

void Scene::MoveHierarchy(GameObject& root, Scene& target) {
    Scene& source = *root._scene;
    if (&source != &target) {
        if (std::unique_ptr<GameObject> moved = source.Release(root)) {
            target.Adopt(std::move(moved)); // last in the target's order, as a new object would be
        }
        root._scene = &target;
        target.GetWorld().ObjectChangedScene(root); // the frame passes follow scene order
    }
    Transform& t = root.GetTransform();
    // Runs even when root was already in target, so descendants still in another scene are moved
    // too; a parent arrives before its children.
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        MoveHierarchy(t.GetChild(i).GetGameObject(), target);
    }
}

} // namespace Engine
