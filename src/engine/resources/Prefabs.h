#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class World;

// Templates of scene objects, registered by name: the stand-in for prefab assets. A prefab's build function gets a
// fresh, inactive root object (already under its parent) and adds components, children and visual parts to it; the
// root is then activated (unless the prefab starts inactive), so every component's Awake sees all the others.
// The registry is process-wide, like assets on disk; registering a name again replaces the earlier template.
class Prefabs {
public:
    using BuildFunction = std::function<void(GameObject& root)>;

    static void Register(std::string name, BuildFunction build, bool startActive = true);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names(); // sorted

    // Builds an instance named after the prefab in parent's scene (or the world's active scene), with the prefab's
    // local placement under parent. None, with an error naming the prefab, when no such prefab exists.
    static GameObject* Instantiate(World& world, std::string_view name, Transform* parent = nullptr);
};

} // namespace Engine
