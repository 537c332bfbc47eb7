#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "util/json/JsonFields.h"
#include "util/json/JsonParser.h"

namespace PlayerDataSystem::Utils {

// Equal down to the bits that reach the JSON text: floats by their bit pattern (-0 and 0 are written differently),
// records member by member through their JSON fields.
template <typename T>
bool SameJsonValue(const T& a, const T& b) {
    using Nobbin::Utilities::Json::JsonFieldsOf;
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    } else if constexpr (Nobbin::Utilities::Json::JsonRecord<T>) {
        return std::apply(
            [&](const auto&... field) { return (SameJsonValue(a.*(field.Pointer), b.*(field.Pointer)) && ...); },
            JsonFieldsOf<T>::Get());
    } else {
        static_assert(std::is_integral_v<T> || std::is_same_v<T, std::string>,
                      "SameJsonValue compares numbers, strings and records of them");
        return a == b;
    }
}

// Whether the JSON writer's text of value reads back without an error: every float in it is finite. The writer puts
// a float that is not a number, or an infinite one, as null, which the reader refuses for a float.
template <typename T>
bool ReadsBackFromJson(const T& value) {
    using Nobbin::Utilities::Json::JsonFieldsOf;
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(value);
    } else if constexpr (Nobbin::Utilities::Json::JsonRecord<T>) {
        return std::apply([&](const auto&... field) { return (ReadsBackFromJson(value.*(field.Pointer)) && ...); },
                          JsonFieldsOf<T>::Get());
    } else {
        return true;
    }
}

// The compact JSON text of an object whose one list of records changes a few entries at a time (the stones of a
// level, one of which a hit changes): each record's text is kept with the record it was written from and only the
// records that changed are written again, into their place in the kept text. The text is byte for byte what
// JsonParser::ToJson writes for the whole object holding the same list.
template <typename Record>
class ListJsonCache {
public:
    // holder: the object with an empty list, as ToJson writes it; the list's "[]" in it is where the records go.
    explicit ListJsonCache(std::string_view holder) {
        const size_t list = holder.rfind("[]");
        _prefix = holder.substr(0, list + 1);
        _suffix = holder.substr(list + 1);
    }

    const std::string& Write(const std::vector<Record>& records) {
        const bool sameList = _written && _entries.size() == records.size();
        _changed = !sameList;
        _entries.resize(records.size());
        _rewritten.clear();
        for (size_t i = 0; i < records.size(); ++i) {
            Entry& entry = _entries[i];
            if (!entry.written || !SameJsonValue(entry.record, records[i])) {
                _unreadable -= entry.written && !entry.readsBack ? 1 : 0; // a new list is counted again whole
                entry.record = records[i];
                entry.text = Nobbin::Utilities::Json::JsonParser::ToJson(entry.record);
                entry.readsBack = ReadsBackFromJson(entry.record);
                entry.written = true;
                _unreadable += entry.readsBack ? 0 : 1;
                _changed = true;
                _rewritten.push_back(i);
            }
        }
        if (!_changed) {
            return _text;
        }
        // A few records put in place of their old text; a new list, or many changes, written out whole.
        if (!sameList || _rewritten.size() > 4 + _entries.size() / 8) {
            Assemble();
        } else {
            for (const size_t i : _rewritten) {
                Replace(i);
            }
        }
        _written = true;
        return _text;
    }

    // Whether the last Write's text differs from the one before it (always true for the first).
    bool Changed() const { return _changed; }
    // The text Write returned last; Written() is false before the first Write.
    const std::string& Text() const { return _text; }
    bool Written() const { return _written; }
    // Every record of the text Write returned last reads back as JSON of its type.
    bool ReadsBack() const { return _unreadable == 0; }

private:
    struct Entry {
        Record record;
        std::string text;
        size_t start = 0;  // where its text stands in _text
        size_t length = 0; // how long it is there (the text before a rewrite, until it is replaced)
        bool readsBack = false;
        bool written = false;
    };

    void Assemble() {
        _text.assign(_prefix);
        _unreadable = 0;
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (i > 0) {
                _text.push_back(',');
            }
            Entry& entry = _entries[i];
            entry.start = _text.size();
            entry.length = entry.text.size();
            _text.append(entry.text);
            _unreadable += entry.readsBack ? 0 : 1;
        }
        _text.append(_suffix);
    }

    void Replace(size_t index) {
        Entry& entry = _entries[index];
        _text.replace(entry.start, entry.length, entry.text);
        if (entry.text.size() != entry.length) {
            const size_t grown = entry.text.size(), shrunk = entry.length;
            for (size_t i = index + 1; i < _entries.size(); ++i) {
                _entries[i].start = _entries[i].start + grown - shrunk;
            }
        }
        entry.length = entry.text.size();
    }

    std::string _prefix;
    std::string _suffix;
    std::vector<Entry> _entries;
    std::vector<size_t> _rewritten; // entries written again by the last Write
    std::string _text;
    size_t _unreadable = 0; // entries of _text that do not read back
    bool _written = false;
    bool _changed = false;
};

} // namespace PlayerDataSystem::Utils
