/*
 * Looks up a placed object's named value by scanning its entries in stored order, so with a
 * duplicated name the earlier entry hides the later.
 */
#include "levels/data/InstanceFieldDataContainer.h"

namespace LevelSystem {

bool InstanceFieldDataContainer::TryGetInstanceFieldData(std::string_view fieldName,
                                                         const InstanceFieldData*& data) const {
    for (const InstanceFieldData& entry : InstanceFieldDataList) {
        if (entry.fieldName == fieldName) {
            data = &entry;
            return true;
        }
    }
    data = nullptr;
    return false;
}

} // namespace LevelSystem
