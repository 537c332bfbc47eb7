#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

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
    // The same, then placed at a world position and rotation (under parent when given). The placement is set before
    // the root is activated, so Awake and OnEnable already see it.
    static GameObject* Instantiate(World& world, std::string_view name, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);

    // Whether every name is a registered prefab. Each missing one gets an error line naming it and its user
    // ("Prefabs: no prefab is named 'miner', needed by pool container 'Pools'"); check at start-up, where a
    // missing template is cheap to find, rather than at the first spawn.
    static bool CheckRegistered(const std::vector<std::string>& names, std::string_view user);
};

} // namespace Engine
