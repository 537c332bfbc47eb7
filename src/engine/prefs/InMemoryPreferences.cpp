/*
 * Keeps typed values in a hash map, each in a slot beside the number of the write that gave it.
 * Readers ask the variant for their own type, so a missing key and a value of another type both
 * end in the fallback. The Store methods compare first and draw a new number only on a change,
 * while ExchangeString draws one every time. Removing a key drops its number too, so WriteVersion
 * then reads 0.
 */
#include "engine/prefs/InMemoryPreferences.h"

#include <bit>

namespace Engine {

// The first number given is 1, which leaves 0 free to mean that a key holds nothing. The count is
// shared by every store and has no lock, so writes must not run on two threads at once.
uint64_t InMemoryPreferences::NextVersion() {
    static uint64_t last = 0;
    return ++last;
}

int32_t InMemoryPreferences::GetInt(std::string_view key, int32_t fallback) const {
    const PreferenceValue* value = Find(key);
    const int32_t* stored = value ? std::get_if<int32_t>(value) : nullptr;
    return stored ? *stored : fallback;
}

float InMemoryPreferences::GetFloat(std::string_view key, float fallback) const {
    const PreferenceValue* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : fallback;
}

std::string InMemoryPreferences::GetString(std::string_view key, std::string_view fallback) const {
    const PreferenceValue* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(fallback);
}

PreferenceType InMemoryPreferences::TypeOf(std::string_view key) const {
    const PreferenceValue* value = Find(key);
    if (!value) {
        return PreferenceType::None;
    }
    if (std::holds_alternative<int32_t>(*value)) {
        return PreferenceType::Int;
    }
    return std::holds_alternative<float>(*value) ? PreferenceType::Float : PreferenceType::String;
}

bool InMemoryPreferences::HoldsString(std::string_view key, std::string_view text) const {
    const PreferenceValue* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored && *stored == text;
}

uint64_t InMemoryPreferences::WriteVersion(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? 0 : it->second.version;
}

bool InMemoryPreferences::StoreInt(std::string_view key, int32_t value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Slot{value, NextVersion()});
        return true;
    }
    // The type counts as well as the value: over a stored float 5, writing the integer 5 finds no
    // int32_t here and replaces the whole slot.
    if (const int32_t* stored = std::get_if<int32_t>(&it->second.value); stored && *stored == value) {
        return false;
    }
    it->second = Slot{value, NextVersion()};
    return true;
}

bool InMemoryPreferences::StoreFloat(std::string_view key, float value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Slot{value, NextVersion()});
        return true;
    }
    const float* stored = std::get_if<float>(&it->second.value);
    // Compares bits, not numbers: 0.0f and -0.0f are equal under == but differ here, so writing
    // one over the other is a change.
    if (stored && std::bit_cast<uint32_t>(*stored) == std::bit_cast<uint32_t>(value)) {
        return false;
    }
    it->second = Slot{value, NextVersion()};
    return true;
}

bool InMemoryPreferences::StoreString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Slot{std::string(value), NextVersion()});
        return true;
    }
    if (std::string* stored = std::get_if<std::string>(&it->second.value)) {
        if (*stored == value) {
            return false;
        }
        stored->assign(value); // keeps the buffer: a save rewritten every frame does not allocate
        it->second.version = NextVersion();
        return true;
    }
    it->second = Slot{std::string(value), NextVersion()};
    return true;
}

void InMemoryPreferences::ExchangeString(std::string_view key, std::string& text) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        // Both parts of this slot are placeholders: the swap below hands the empty string to the
        // caller, and the version is set after it.
        it = _values.emplace(std::string(key), Slot{std::string(), 0}).first;
    } else if (!std::holds_alternative<std::string>(it->second.value)) {
        // A value of another type gives way to an empty string, so std::get below cannot throw and
        // the caller gets empty text back.
        it->second.value = std::string();
    }
    // Trades buffers instead of copying: with "old" held and "new" in text, the key ends with
    // "new" and text with "old".
    std::get<std::string>(it->second.value).swap(text);
    it->second.version = NextVersion();
}

bool InMemoryPreferences::Remove(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return false;
    }
    _values.erase(it);
    return true;
}

std::vector<std::string> InMemoryPreferences::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

// The pointer leads into the map's own element, which stays in place when other keys are added,
// even if the table rehashes.
const PreferenceValue* InMemoryPreferences::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second.value;
}

} // namespace Engine
