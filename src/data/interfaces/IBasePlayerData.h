#pragma once

#include <string_view>

#include "data/StatDictionary.h"

namespace PlayerDataSystem::Interfaces {

// A player-data class: its keys with their default stats, registration, and access to the registered stats.
class IBasePlayerData {
public:
    virtual ~IBasePlayerData() = default;

    // A new dictionary of new stats on every call: the keys this player data stores and their defaults.
    virtual StatDictionary Prefs() const = 0;
    // Registers Prefs() with the store and writes the defaults of keys the preferences lack; once per run.
    virtual void Init() = 0;
    // The stat registered under the key, for subscribing to Changed. Throws std::out_of_range for a key that was
    // never registered.
    virtual Models::Stats::BaseStat& operator[](std::string_view key) = 0;
};

} // namespace PlayerDataSystem::Interfaces
