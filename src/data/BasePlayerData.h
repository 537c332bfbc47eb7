#pragma once

#include <string_view>

#include "data/PrefsManager.h"
#include "data/interfaces/IBasePlayerData.h"

namespace PlayerDataSystem {

// Base of a player-data class T: T lists its keys and defaults in Prefs(); the rest comes from the store.
// Interfaces that extend IBasePlayerData derive from it virtually, so T shares one IBasePlayerData with them.
template <typename T>
class BasePlayerData : public virtual Interfaces::IBasePlayerData {
public:
    // The stat in the store's registry, not in Prefs(): Prefs() builds new stats on every call.
    Models::Stats::BaseStat& operator[](std::string_view key) override { return *PrefsManager::Prefs().At(key); }
    void Init() override { PrefsManager::InitializeData(Prefs()); }
};

} // namespace PlayerDataSystem
