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

GameObject& Scene::CreateGameObject(std::string name, Transform* parent, bool active) {
    if (parent && &parent->GetGameObject().GetScene() != this) {
        Log::Error("Scene::CreateGameObject: parent '" + parent->GetGameObject().GetName() +
                   "' belongs to another scene; the object is created there");
        return parent->GetGameObject().GetScene().CreateGameObject(std::move(name), parent, active);
    }
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name), active));
    GameObject& ref = *object;
    _objects.push_back(std::move(object));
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
        if (!object->IsMarkedForDestroy() && object->GetTransform().GetParent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (!object->IsMarkedForDestroy() && object->GetName() == name) {
            return object.get();
        }
    }
    return nullptr;
}

void Scene::MoveHierarchy(GameObject& root, Scene& target) {
    Scene& source = *root._scene;
    if (&source != &target) {
        auto it = std::find_if(source._objects.begin(), source._objects.end(),
                               [&](const auto& o) { return o.get() == &root; });
        if (it != source._objects.end()) {
            target._objects.push_back(std::move(*it));
            source._objects.erase(it);
        }
        root._scene = &target;
        target.GetWorld().TickersChanged(); // the frame passes follow scene order
    }
    Transform& t = root.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        MoveHierarchy(t.GetChild(i).GetGameObject(), target);
    }
}

} // namespace Engine
