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
// records that changed are written again. The text is byte for byte what JsonParser::ToJson writes for the whole
// object holding the same list.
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
        _changed = !_written || _entries.size() != records.size();
        _entries.resize(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            Entry& entry = _entries[i];
            if (!entry.written || !SameJsonValue(entry.record, records[i])) {
                entry.record = records[i];
                entry.text = Nobbin::Utilities::Json::JsonParser::ToJson(entry.record);
                entry.readsBack = ReadsBackFromJson(entry.record);
                entry.written = true;
                _changed = true;
            }
        }
        if (!_changed) {
            return _text;
        }
        _text.assign(_prefix);
        _readsBack = true;
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (i > 0) {
                _text.push_back(',');
            }
            _text.append(_entries[i].text);
            _readsBack = _readsBack && _entries[i].readsBack;
        }
        _text.append(_suffix);
        _written = true;
        return _text;
    }

    // Whether the last Write's text differs from the one before it (always true for the first).
    bool Changed() const { return _changed; }
    // The text Write returned last; Written() is false before the first Write.
    const std::string& Text() const { return _text; }
    bool Written() const { return _written; }
    // Every record of the text Write returned last reads back as JSON of its type.
    bool ReadsBack() const { return _readsBack; }

private:
    struct Entry {
        Record record;
        std::string text;
        bool readsBack = false;
        bool written = false;
    };

    std::string _prefix;
    std::string _suffix;
    std::vector<Entry> _entries;
    std::string _text;
    bool _readsBack = false;
    bool _written = false;
    bool _changed = false;
};

} // namespace PlayerDataSystem::Utils
