#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

void BaseStat::SetIsDirty(bool dirty) {
    _isDirty = dirty;
    if (dirty) {
        Changed.Raise();
    }
}

bool BaseStat::Set() {
    Changed.Raise();
    return true;
}

bool BaseStat::SetValue(std::type_index, const void*) {
    Changed.Raise();
    return true;
}

void BaseStat::GetErased(std::type_index type, void* value) {
    GetValue(type, value);
}

bool BaseStat::SetErased(std::type_index type, const void* value) {
    return SetValue(type, value);
}

void BaseStat::ValidateType(std::type_index type) const {
    if (type != GetStatType()) {
        throw InvalidCastException();
    }
}

} // namespace PlayerDataSystem::Models::Stats
