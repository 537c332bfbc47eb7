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

// A list its owner keeps up to date a few records at a time, handed over with the places that changed: the report
// numbered sequence of its source names every record that may differ from what the same source's report numbered
// sequence - 1 held. Source numbers are unique to a list (0 for none: every record may have changed).
template <typename Record>
struct ListChanges {
    const std::vector<Record>& records; // the whole list as it stands
    const std::vector<size_t>& changed; // places that may have changed since the source's report before
    uint64_t source = 0;
    uint64_t sequence = 0;
};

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
        _source = 0;
        const bool sameList = _written && _entries.size() == records.size();
        _changed = !sameList;
        _entries.resize(records.size());
        _rewritten.clear();
        for (size_t i = 0; i < records.size(); ++i) {
            Take(i, records[i]);
        }
        return Finish(sameList);
    }

    // Write for a list reported with its changes: when the last Write was this source's report before, only the
    // records at the changed places are compared and written again; anything else is a whole Write.
    const std::string& Write(const ListChanges<Record>& changes) {
        const bool follows = _written && changes.source != 0 && changes.source == _source &&
                             changes.sequence == _sequence + 1 && _entries.size() == changes.records.size();
        if (!follows) {
            Write(changes.records);
        } else {
            _changed = false;
            _rewritten.clear();
            for (const size_t i : changes.changed) {
                if (i < _entries.size()) {
                    Take(i, changes.records[i]);
                }
            }
            Finish(true);
        }
        _source = changes.source;
        _sequence = changes.sequence;
        return _text;
    }

    // Gives the text Write returned last away without copying it: exchange swaps it for a string that holds the text
    // the Write before returned (a store that held it), and the kept text is brought up to date again by the same
    // edits that made it. Use it after a Write that changed the text, with a holder that still held the text before.
    template <typename Exchange>
    void HandOver(Exchange exchange) {
        exchange(_text);
        if (_assembled) {
            Assemble();
            return;
        }
        for (const Edit& edit : _edits) {
            _text.replace(edit.start, edit.length, _entries[edit.index].text);
        }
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

    // The record at index as it now stands: its text written again when it differs from the kept one.
    void Take(size_t index, const Record& record) {
        Entry& entry = _entries[index];
        if (entry.written && SameJsonValue(entry.record, record)) {
            return;
        }
        _unreadable -= entry.written && !entry.readsBack ? 1 : 0; // a new list is counted again whole
        entry.record = record;
        entry.text = Nobbin::Utilities::Json::JsonParser::ToJson(entry.record);
        entry.readsBack = ReadsBackFromJson(entry.record);
        entry.written = true;
        _unreadable += entry.readsBack ? 0 : 1;
        _changed = true;
        _rewritten.push_back(index); // a place reported twice matches the second time, so it is listed once
    }

    const std::string& Finish(bool sameList) {
        _edits.clear();
        _assembled = false;
        if (!_changed) {
            return _text;
        }
        // A few records put in place of their old text; a new list, or many changes, written out whole.
        if (!sameList || _rewritten.size() > 4 + _entries.size() / 8) {
            _assembled = true;
            Assemble();
        } else {
            for (const size_t i : _rewritten) {
                Replace(i);
            }
        }
        _written = true;
        return _text;
    }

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
        _edits.push_back({index, entry.start, entry.length});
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
    // How the last Write made its text from the one before: written whole, or these replacements in this order.
    struct Edit {
        size_t index;  // the entry whose text went in
        size_t start;  // where, at that moment
        size_t length; // how much of the text there it replaced
    };
    std::vector<Edit> _edits;
    bool _assembled = false;
    std::string _text;
    size_t _unreadable = 0; // entries of _text that do not read back
    bool _written = false;
    bool _changed = false;
    uint64_t _source = 0; // the source and number of the report the last Write took; 0 after a plain list
    uint64_t _sequence = 0;
};

} // namespace PlayerDataSystem::Utils
