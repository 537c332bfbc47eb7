/*
 * Keeps one process-wide table from prefab name to item type and pool factory. Register fills it,
 * and Find and CreatePool read the same entry, so a template and its pool agree on the item type
 * as long as the entry isn't replaced between the two calls.
 */
#include "core/pool/PoolTemplates.h"

#include <map>

namespace PoolSystem {

namespace {

struct Entry {
    std::type_index ItemType;
    PoolTemplates::PoolFactory MakePool;
};

// Built on first use, so Register also works during static initialisation. std::less<> lets a
// string_view be looked up without building a string.
std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

} // namespace

void PoolTemplates::Register(std::string prefab, std::type_index itemType, PoolFactory makePool) {
    Registry().insert_or_assign(std::move(prefab), Entry{itemType, makePool});
}

void PoolTemplates::Unregister(std::string_view prefab) {
    if (auto it = Registry().find(prefab); it != Registry().end()) {
        Registry().erase(it);
    }
}

bool PoolTemplates::Has(std::string_view prefab) {
    return Registry().find(prefab) != Registry().end();
}

std::optional<PoolTemplate> PoolTemplates::Find(std::string_view templateId, std::string_view prefab) {
    auto it = Registry().find(prefab);
    if (it == Registry().end()) {
        return std::nullopt;
    }
    return PoolTemplate{std::string(templateId), std::string(prefab), it->second.ItemType};
}

std::unique_ptr<IPoolBase> PoolTemplates::CreatePool(std::string_view prefab) {
    auto it = Registry().find(prefab);
    // A null factory gives no pool, just like an unknown prefab.
    return it == Registry().end() || !it->second.MakePool ? nullptr : it->second.MakePool();
}

std::string PoolTemplates::PoolObjectName(std::string_view templateId) {
    return "Pool_[" + std::string(templateId) + "]";
}

} // namespace PoolSystem
