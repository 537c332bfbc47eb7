#include "game/upgrades/UpgradeDataContainer.h"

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
    for (size_t i = 0; i < _upgradeDataDictionary.size(); ++i) {
        const UpgradeData& entry = _upgradeDataDictionary[i];
        const std::string where = "_upgradeDataDictionary[" + std::to_string(i) + "] (id \"" + entry.id + "\")";
        if (entry.cost.empty()) {
            return where + " has no prices (costList is empty)";
        }
        for (size_t level = 0; level < entry.cost.size(); ++level) {
            if (entry.cost[level] < 0) {
                return where + " has a negative price at costList[" + std::to_string(level) + "]";
            }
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
