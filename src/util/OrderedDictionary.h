#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Nobbin::Utilities {

// A map from text keys to values that keeps insertion order, which is the order its JSON object and first-run
// defaults are written in. Entries lie in a list in that order; a hash index from key to place in the list makes
// adding and lookup take constant time on average, however many entries a stored record's map grows to.
//
// Iteration may change values but never keys: the index would no longer find them.
template <typename V>
class OrderedDictionary {
public:
    using Entry = std::pair<std::string, V>;

    // Fails with std::invalid_argument when the key is already present.
    void Add(std::string key, V value) {
        if (Contains(key)) {
            throw std::invalid_argument("An entry with the same key already exists: \"" + key + "\"");
        }
        Append(std::move(key), std::move(value));
    }
    // Replaces the value under an existing key in place, or appends a new entry.
    void Set(std::string_view key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        Append(std::string(key), std::move(value));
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
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }
    bool Contains(std::string_view key) const { return _index.find(key) != _index.end(); }

    size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() {
        _entries.clear();
        _index.clear();
    }
    void Reserve(size_t count) {
        _entries.reserve(count);
        _index.reserve(count);
    }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    // Looks keys up by std::string_view without making a std::string of them.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    void Append(std::string key, V value) {
        _entries.emplace_back(std::move(key), std::move(value));
        try {
            _index.emplace(_entries.back().first, _entries.size() - 1);
        } catch (...) {
            _entries.pop_back(); // the list and the index hold the same keys, or neither changes
            throw;
        }
    }

    std::vector<Entry> _entries;                                              // in insertion order
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> _index; // key -> place in _entries
};

} // namespace Nobbin::Utilities
