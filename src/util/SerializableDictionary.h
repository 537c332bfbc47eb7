#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Nobbin::Utilities {

// Base of value wrappers for dictionaries whose values are stored wrapped.
struct SerializableDictionaryStorage {};

template <typename T>
struct Storage : SerializableDictionaryStorage {
    T data{};
};

// A key-value map that scene and asset data can hold: live it is an ordinary map that enumerates in insertion
// order; stored it is two parallel arrays, keys and values. OnBeforeSerialize rebuilds the arrays from the map;
// OnAfterDeserialize rebuilds the map from the arrays and drops them (a key stored twice keeps its last value;
// arrays of unequal length are ignored and kept, leaving the map as it was).
//
// TValueStorage is TValue itself, or a Storage<TValue>-like wrapper with a `data` field.
template <typename TKey, typename TValue, typename TValueStorage = TValue>
class SerializableDictionary {
public:
    using value_type = std::pair<TKey, TValue>;

    SerializableDictionary() = default;
    template <typename Map>
    explicit SerializableDictionary(const Map& other) {
        CopyFrom(other);
    }

    size_t Count() const { return _entries.size(); }
    bool ContainsKey(const TKey& key) const { return _index.contains(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = _index.find(key);
        if (it == _index.end()) {
            return false;
        }
        value = _entries[it->second].second;
        return true;
    }
    const TValue* Find(const TKey& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    // Missing keys throw, as a standard dictionary's indexer does; TryGetValue is the safe path.
    const TValue& At(const TKey& key) const {
        if (const TValue* v = Find(key)) {
            return *v;
        }
        throw std::out_of_range("SerializableDictionary: key not found");
    }
    // Sets or adds.
    void Set(const TKey& key, TValue value) {
        if (auto it = _index.find(key); it != _index.end()) {
            _entries[it->second].second = std::move(value);
            return;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
    }
    // Adds a new key; an existing key throws, as a standard dictionary does.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) {
            throw std::invalid_argument("SerializableDictionary: key already present");
        }
        Set(key, std::move(value));
    }
    bool Remove(const TKey& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            return false;
        }
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        Reindex();
        return true;
    }
    void Clear() {
        _entries.clear();
        _index.clear();
    }
    template <typename Map>
    void CopyFrom(const Map& other) {
        Clear();
        for (const auto& [key, value] : other) {
            Set(key, value);
        }
    }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // The stored form, present between a save and the next load.
    std::optional<std::vector<TKey>>& StoredKeys() { return m_keys; }
    std::optional<std::vector<TValueStorage>>& StoredValues() { return m_values; }

    void OnBeforeSerialize() {
        std::vector<TKey> keys;
        std::vector<TValueStorage> values;
        keys.reserve(_entries.size());
        values.reserve(_entries.size());
        for (const auto& [key, value] : _entries) {
            keys.push_back(key);
            values.push_back(Wrap(value));
        }
        m_keys = std::move(keys);
        m_values = std::move(values);
    }

    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) {
            return;
        }
        Clear();
        for (size_t i = 0; i < m_keys->size(); ++i) {
            Set((*m_keys)[i], Unwrap((*m_values)[i]));
        }
        m_keys.reset();
        m_values.reset();
    }

private:
    static constexpr bool WRAPPED = !std::is_same_v<TValue, TValueStorage>;

    static TValueStorage Wrap(const TValue& value) {
        if constexpr (WRAPPED) {
            TValueStorage storage{};
            storage.data = value;
            return storage;
        } else {
            return value;
        }
    }
    static TValue Unwrap(const TValueStorage& storage) {
        if constexpr (WRAPPED) {
            return storage.data;
        } else {
            return storage;
        }
    }
    void Reindex() {
        _index.clear();
        for (size_t i = 0; i < _entries.size(); ++i) {
            _index.emplace(_entries[i].first, i);
        }
    }

    std::vector<value_type> _entries;        // insertion order
    std::unordered_map<TKey, size_t> _index; // key -> place in _entries
    std::optional<std::vector<TKey>> m_keys; // stored form
    std::optional<std::vector<TValueStorage>> m_values;
};

} // namespace Nobbin::Utilities
