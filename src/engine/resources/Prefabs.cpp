#include "engine/resources/Prefabs.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
struct PrefabEntry {
    Prefabs::BuildFunction Build;
    bool StartActive;
};

std::map<std::string, PrefabEntry, std::less<>>& Registry() {
    static std::map<std::string, PrefabEntry, std::less<>> registry;
    return registry;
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
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Prefabs: no prefab is named '" + std::string(name) + "'");
        return nullptr;
    }
    // Copy: a build function may register prefabs itself.
    const PrefabEntry entry = it->second;
    GameObject& root = world.CreateGameObject(std::string(name), parent, false);
    if (entry.Build) {
        entry.Build(root);
    }
    if (entry.StartActive) {
        root.SetActive(true);
    }
    return &root;
}

} // namespace Engine
