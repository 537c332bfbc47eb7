#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>

#include "core/events/EventHandler.h"

namespace Game::Input {

template <typename Signature>
class HandlerList;

// The listeners of one notification of a component (a pointer event, a pick-up), as event-bus handlers: a member
// handler is known by (object, member function), so its owner removes it with a handler built anew. Called in the
// order added; the same handler added twice is called twice, and one Remove takes out the earliest.
//
// Safe to change while it is invoked: a handler removed during an invocation does not run later in it, and one added
// during an invocation first runs in the next.
template <typename... Args>
class HandlerList<void(Args...)> {
public:
    using Handler = EventSystem::EventHandler<void(Args...)>;

    void Add(const Handler& handler) { _entries.push_back({handler}); }
    // False when no such handler is in the list.
    bool Remove(const Handler& handler) {
        for (Entry& entry : _entries) {
            if (!entry.Removed && entry.Call == handler) {
                entry.Removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }
    bool Contains(const Handler& handler) const {
        return std::any_of(_entries.begin(), _entries.end(),
                           [&handler](const Entry& entry) { return !entry.Removed && entry.Call == handler; });
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) { return !entry.Removed; }));
    }

    void Invoke(Args... args) {
        struct DepthGuard {
            HandlerList* List;
            ~DepthGuard() {
                --List->_depth;
                List->Compact();
            }
        };
        ++_depth;
        DepthGuard guard{this};
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_entries[i].Removed) {
                const Handler call = _entries[i].Call; // a copy: the entry may go while it runs
                call(args...);
            }
        }
    }

private:
    struct Entry {
        Handler Call;
        bool Removed = false;
    };

    void Compact() {
        if (_depth == 0) {
            std::erase_if(_entries, [](const Entry& entry) { return entry.Removed; });
        }
    }

    std::deque<Entry> _entries; // a deque: adding while invoking leaves the entries being walked in place
    int _depth = 0;
};

} // namespace Game::Input
