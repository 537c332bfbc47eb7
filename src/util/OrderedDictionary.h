#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Nobbin::Utilities {

// A map from text keys to values that keeps insertion order, which is the order its JSON object and first-run
// defaults are written in. Lookups are linear: meant for the handful of entries a stored record's map holds.
template <typename V>
class OrderedDictionary {
public:
    using Entry = std::pair<std::string, V>;

    // Fails with std::invalid_argument when the key is already present.
    void Add(std::string key, V value) {
        if (Find(key)) {
            throw std::invalid_argument("An entry with the same key already exists: \"" + key + "\"");
        }
        _entries.emplace_back(std::move(key), std::move(value));
    }
    // Replaces the value under an existing key in place, or appends a new entry.
    void Set(std::string_view key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        _entries.emplace_back(std::string(key), std::move(value));
    }
    // Fails with std::out_of_range when the key is missing.
    V& At(std::string_view key) { return const_cast<V&>(std::as_const(*this).At(key)); }
    const V& At(std::string_view key) const {
        if (const V* value = Find(key)) {
            return *value;
        }
        throw std::out_of_range("The key was not present: \"" + std::string(key) + "\"");
    }
    V* Find(std::string_view key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(std::string_view key) const {
        for (const Entry& entry : _entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

} // namespace Nobbin::Utilities
