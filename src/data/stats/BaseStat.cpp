/*
 * Holds the notification rules and the type-erased access that the stats share. Typed reads,
 * writes and loads arrive here as a type tag plus an untyped pointer and go on to the virtual
 * GetValue and SetValue.
 */
#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

void BaseStat::SetIsDirty(bool dirty) {
    if (_loading) {
        return;
    }
    _isDirty = dirty;
    if (dirty) {
        RaiseChanged();
    }
}

bool BaseStat::Set() {
    RaiseChanged();
    return true;
}

bool BaseStat::SetValue(std::type_index, const void*) {
    RaiseChanged();
    return true;
}

void BaseStat::RaiseChanged() {
    if (!_loading) {
        Changed.Raise();
    }
}

void BaseStat::LoadErased(std::type_index type, const void* value) {
    // The destructor clears the flag even when SetValue throws on a wrong type; otherwise Changed
    // would stay silent for good.
    struct Loading {
        bool& Flag;
        ~Loading() { Flag = false; }
    } loading{_loading};
    _loading = true;
    SetValue(type, value);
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
