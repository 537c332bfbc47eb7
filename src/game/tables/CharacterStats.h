#pragma once

#include <cstdint>
#include <tuple>

#include "util/json/JsonFields.h"

namespace Game::Models {

// One row of the character table: what a character of one level brings to its lane, before upgrades and buffs.
struct CharacterStats {
    float MovementSpeed = 0; // miners' walking speed, world units per second
    float DiggingSpeed = 0;  // playback speed factor of the hit animation
    float Damage = 0;        // health taken from a stone per hit, and bag fill per hit
    int32_t Capacity = 0;    // bag size, in damage units

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("MovementSpeed", &CharacterStats::MovementSpeed),
                          Field("DiggingSpeed", &CharacterStats::DiggingSpeed),
                          Field("Damage", &CharacterStats::Damage), Field("Capacity", &CharacterStats::Capacity)};
    }
    bool operator==(const CharacterStats&) const = default;
};

} // namespace Game::Models
