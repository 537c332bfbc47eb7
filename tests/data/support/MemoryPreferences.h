/*
 * Keeps preferences in a map from key to an int, a float or a string, for as long as the object
 * lives. Each setter replaces both the value and the type held under its key. The typed getters
 * share one lookup that returns the fallback when the key is missing or holds another type.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace DataTests {

// A plain map store for the tests of this folder.
class MemoryPreferences final : public Engine::Preferences {
public:
    void SetInt(std::string_view key, int32_t value) override { _values[std::string(key)] = value; }
    int32_t GetInt(std::string_view key, int32_t fallback) const override { return Get(key, fallback); }
    void SetFloat(std::string_view key, float value) override { _values[std::string(key)] = value; }
    float GetFloat(std::string_view key, float fallback) const override { return Get(key, fallback); }
    void SetString(std::string_view key, std::string_view value) override {
        _values[std::string(key)] = std::string(value);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return Get(key, std::string(fallback));
    }
    bool HasKey(std::string_view key) const override { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key) override {
        // Erasing through the iterator avoids building a std::string from the view.
        if (const auto found = _values.find(key); found != _values.end()) {
            _values.erase(found);
        }
    }
    void DeleteAll() override { _values.clear(); }
    void Flush(Engine::FlushReason) override {}

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& entry : _values) {
            keys.push_back(entry.first);
        }
        return keys;
    }

private:
    template <typename T>
    T Get(std::string_view key, T fallback) const {
        const auto found = _values.find(key);
        // Nothing is converted: a key holding the int 5 gives the fallback when read as a float.
        if (found == _values.end() || !std::holds_alternative<T>(found->second)) {
            return fallback;
        }
        return std::get<T>(found->second);
    }

    // The transparent comparison lets find take a string_view directly, and the map's order makes
    // Keys return sorted keys.
    std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>> _values;
};

} // namespace DataTests
