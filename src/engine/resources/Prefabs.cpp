/*
 * Holds a process-wide table of build functions and turns a name into a live scene object. Both
 * Instantiate overloads share one template that looks the name up, creates an inactive root, runs
 * the build function, applies the placement and activates last. A name has to be registered before
 * it is instantiated; an unknown one logs an error and yields a null pointer.
 */
#include "engine/resources/Prefabs.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
struct PrefabEntry {
    Prefabs::BuildFunction Build;
    bool StartActive;
};

// The local static is constructed on first use, so static initialisers elsewhere can register
// prefabs in whatever order they run. std::less<> lets find take a string_view without building a
// string.
std::map<std::string, PrefabEntry, std::less<>>& Registry() {
    static std::map<std::string, PrefabEntry, std::less<>> registry;
    return registry;
}

std::string NoPrefabMessage(std::string_view name) {
    return "Prefabs: no prefab is named '" + std::string(name) + "'";
}

// Builds the inactive root under parent and lets place position it before activation.
template <typename Place>
GameObject* Build(World& world, std::string_view name, Transform* parent, Place&& place) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error(NoPrefabMessage(name));
        return nullptr;
    }
    // Copy: a build function may register prefabs itself.
    const PrefabEntry entry = it->second;
    GameObject& root = world.CreateGameObject(std::string(name), parent, false);
    // A prefab may be registered with an empty function and then gives a bare root; calling an
    // empty std::function would throw.
    if (entry.Build) {
        entry.Build(root);
    }
    // Placement follows the build function, so a position passed to Instantiate wins over one the
    // build function gave the root.
    place(root.GetTransform());
    if (entry.StartActive) {
        root.SetActive(true);
    }
    return &root;
}
} // namespace

void Prefabs::Register(std::string name, BuildFunction build, bool startActive) {
    Registry()[std::move(name)] = {std::move(build), startActive};
}

bool Prefabs::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Registry()) {
        names.push_back(name);
    }
    return names;
}

GameObject* Prefabs::Instantiate(World& world, std::string_view name, Transform* parent) {
    return Build(world, name, parent, [](Transform&) {});
}

GameObject* Prefabs::Instantiate(World& world, std::string_view name, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    return Build(world, name, parent, [&](Transform& transform) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
    });
}

bool Prefabs::CheckRegistered(const std::vector<std::string>& names, std::string_view user) {
    bool allRegistered = true;
    for (const std::string& name : names) {
        if (!Has(name)) {
            Log::Error(NoPrefabMessage(name) + ", needed by " + std::string(user));
            allRegistered = false;
        }
    }
    return allRegistered;
}

} // namespace Engine
