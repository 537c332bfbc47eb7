#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace Engine {

// One stored value; the alternative is the value's type.
using PreferenceValue = std::variant<int32_t, float, std::string>;

// Hashes std::string and std::string_view alike, so maps keyed by std::string are searched without a copy.
struct PreferenceKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Preferences kept in memory only: the store for tests, the built-in store before the game installs one, and the
// working copy inside the persistent back ends.
class InMemoryPreferences final : public Preferences {
public:
    void SetInt(std::string_view key, int32_t value) override { StoreInt(key, value); }
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetFloat(std::string_view key, float value) override { StoreFloat(key, value); }
    float GetFloat(std::string_view key, float fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override { StoreString(key, value); }
    void ExchangeString(std::string_view key, std::string& text) override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }
    PreferenceType TypeOf(std::string_view key) const override;
    bool HoldsString(std::string_view key, std::string_view text) const override;
    uint64_t WriteVersion(std::string_view key) const override;
    void DeleteKey(std::string_view key) override { Remove(key); }
    void DeleteAll() override { _values.clear(); }
    void Flush(FlushReason) override {}

    // The writes below return false when they changed nothing: the key already held this value, of this type and
    // bit for bit (so a NaN written again is no change), or there was nothing to remove.
    bool StoreInt(std::string_view key, int32_t value);
    bool StoreFloat(std::string_view key, float value);
    bool StoreString(std::string_view key, std::string_view value);
    bool Remove(std::string_view key);

    // The value under key, or none; valid until the key is next written or removed.
    const PreferenceValue* Find(std::string_view key) const;
    size_t Count() const { return _values.size(); }
    std::vector<std::string> Keys() const override; // in no particular order

private:
    // A value with the number of the write that gave it (see WriteVersion), drawn from one count for every store of
    // the process, so a key written in one store never matches a number read from another.
    struct Slot {
        PreferenceValue value;
        uint64_t version = 0;
    };
    static uint64_t NextVersion();

    std::unordered_map<std::string, Slot, PreferenceKeyHash, std::equal_to<>> _values;
};

} // namespace Engine
