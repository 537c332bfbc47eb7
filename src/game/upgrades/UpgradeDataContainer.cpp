/*
 * Finds upgrades by id and decides whether a table read from JSON may be used. Load registers the
 * loader and asks Resources for the file; ReadTableAsset parses it and calls FindFault, whose text
 * refuses the whole table. A loaded table therefore has a price list with at least one entry for
 * every upgrade, while a table built straight from a vector has not been through that check.
 */
#include "game/upgrades/UpgradeDataContainer.h"

#include <unordered_map>

#include "engine/resources/Resources.h"
#include "game/tables/TableAsset.h"

namespace Game::Models {

const UpgradeData* UpgradeDataContainer::GetUpgradeData(std::string_view id) const {
    for (const UpgradeData& entry : _upgradeDataDictionary) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<std::string> UpgradeDataContainer::FindFault() const {
    if (_upgradeDataDictionary.empty()) {
        return "the table has no upgrades (_upgradeDataDictionary is empty)";
    }
    // Maps an id to the index of its first entry. The keys are views into the entries' strings,
    // which stay put because the vector does not change here.
    std::unordered_map<std::string_view, size_t> places;
    for (size_t i = 0; i < _upgradeDataDictionary.size(); ++i) {
        const UpgradeData& entry = _upgradeDataDictionary[i];
        const std::string where = "_upgradeDataDictionary[" + std::to_string(i) + "] (id \"" + entry.id + "\")";
        if (const auto [place, added] = places.emplace(entry.id, i); !added) {
            // Lookups take the first entry with an id: this one could never be bought.
            return where + " has the id of _upgradeDataDictionary[" + std::to_string(place->second) + "]";
        }
        if (entry.maxLevel != UpgradeData::NO_MAX_LEVEL && entry.maxLevel < 1) {
            return where + " has maxLevel " + std::to_string(entry.maxLevel) +
                   "; it must be 1 or more, or -1 for no maximum";
        }
        if (entry.cost.empty()) {
            return where + " has no prices (costList is empty)";
        }
        for (size_t level = 0; level < entry.cost.size(); ++level) {
            if (entry.cost[level] < 0) {
                return where + " has a negative price at costList[" + std::to_string(level) + "]";
            }
        }
    }
    // Runs after the loop because the map holds the full set of ids only then.
    for (const auto& [id, role] : REQUIRED_UPGRADES) {
        if (!places.contains(id)) {
            return "the table has no upgrade with id \"" + std::string(id) + "\" (" + std::string(role) + ")";
        }
    }
    return std::nullopt;
}

void UpgradeDataContainer::RegisterLoader() {
    RegisterTableAsset<UpgradeDataContainer>();
}

std::optional<UpgradeDataContainer> UpgradeDataContainer::Load(std::string_view path) {
    RegisterLoader();
    return Engine::Resources::Load<UpgradeDataContainer>(path);
}

} // namespace Game::Models
