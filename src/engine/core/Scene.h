#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Transform;
class World;

// A set of scene objects loaded together. Owns its objects; unloading destroys them at the end of the frame.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    int GetBuildIndex() const { return _buildIndex; }
    World& GetWorld() const { return *_world; }
    bool IsUnloading() const { return _unloading; }

    // Creates an object in this scene, under parent when given (the parent must belong to this scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr, bool active = true);

    // Every object of the scene in creation order, destroyed-but-not-yet-removed ones included.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const; // first live object with that name

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    // Moves an object and all its descendants into target's ownership.
    static void MoveHierarchy(GameObject& root, Scene& target);

    World* _world;
    std::string _name;
    int _buildIndex;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

} // namespace Engine
