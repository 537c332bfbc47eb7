/*
 * Fills gaps in the upgrade dictionary: ids without an entry start at level 1, and an id listed
 * twice is added only the first time.
 */
#include "data/records/UpgradeStateContainer.h"

#include <string>

namespace Game::Scripts::Core::Models {

bool UpgradeStateContainer::AddMissing(std::span<const std::string_view> ids) {
    bool added = false;
    for (const std::string_view id : ids) {
        if (!UpgradeStateDictionary.Contains(id)) {
            UpgradeStateDictionary.Add(std::string(id), Game::Models::UpgradeState{std::string(id), 1});
            added = true;
        }
    }
    return added;
}

} // namespace Game::Scripts::Core::Models
