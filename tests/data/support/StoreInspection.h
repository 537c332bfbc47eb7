#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/Preferences.h"

namespace DataTests {

struct Missing {
    bool operator==(const Missing&) const = default;
};

// What a key holds and as which of the store's three types, found through the store's own interface.
using Stored = std::variant<Missing, int32_t, float, std::string>;

inline Stored StoredAt(const Engine::Preferences& store, std::string_view key) {
    if (!store.HasKey(key)) {
        return Missing{};
    }
    if (const std::string text = store.GetString(key, "\x01"); text == store.GetString(key, "\x02")) {
        return text;
    }
    if (const int32_t value = store.GetInt(key, 1); value == store.GetInt(key, 2)) {
        return value;
    }
    return store.GetFloat(key, 0);
}

} // namespace DataTests
