#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Engine {

// Names one listener of one list; 0 is never handed out, so a zero id reads as "no listener".
using ListenerId = uint64_t;

// The listeners of one notification (a click, a scene change, a quit), called in the order they were added.
// Whoever adds a listener keeps its id and removes it again (a button's owner on disable, say).
//
// Safe to change from inside a listener: a listener removed during an invocation does not run later in it, and one
// added during an invocation first runs in the next one. Entries live in a deque and are only erased once no
// invocation is running, so the function being called is never moved or freed under its own feet.
template <typename... Args>
class ListenerList {
public:
    ListenerId AddListener(std::function<void(Args...)> listener) {
        const ListenerId id = _nextId++;
        _entries.push_back({id, std::move(listener)});
        return id;
    }

    // False when the id is not (or no longer) in this list.
    bool RemoveListener(ListenerId id) {
        for (Entry& entry : _entries) {
            if (entry.Id == id && !entry.Removed) {
                entry.Removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (Entry& entry : _entries) {
            entry.Removed = true;
        }
        Compact();
    }

    size_t Count() const {
        size_t count = 0;
        for (const Entry& entry : _entries) {
            count += entry.Removed ? 0 : 1;
        }
        return count;
    }

    template <typename... CallArgs>
    void Invoke(CallArgs&&... args) {
        struct DepthGuard {
            ListenerList* List;
            ~DepthGuard() {
                --List->_depth;
                List->Compact();
            }
        };
        ++_depth;
        DepthGuard guard{this};               // a listener that throws leaves the list usable
        const size_t count = _entries.size(); // listeners added from here on wait for the next invocation
        for (size_t i = 0; i < count; ++i) {
            if (!_entries[i].Removed) {
                _entries[i].Call(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId Id;
        std::function<void(Args...)> Call;
        bool Removed = false;
    };

    void Compact() {
        if (_depth == 0) {
            std::erase_if(_entries, [](const Entry& entry) { return entry.Removed; });
        }
    }

    std::deque<Entry> _entries;
    ListenerId _nextId = 1;
    int _depth = 0; // invocations running; nested ones happen when a listener triggers the same notification
};

} // namespace Engine
