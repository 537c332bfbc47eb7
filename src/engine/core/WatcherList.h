#pragma once

namespace Engine {

template <typename Watcher>
class WatcherList;

// The base of something that watches one object at a time through that object's WatcherList<Watcher> (a collider
// its transform, a health bar its target): its place in that list, which it leaves when it goes.
template <typename Watcher>
class Watching {
public:
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

protected:
    Watching() = default;
    ~Watching() {
        if (_list) {
            _list->Remove(static_cast<Watcher&>(*this));
        }
    }

private:
    friend class WatcherList<Watcher>;
    WatcherList<Watcher>* _list = nullptr;
    Watcher* _next = nullptr; // the next watcher in the same list
};

// The watchers of one object, linked through the watchers themselves so that adding, telling and removing allocate
// nothing. The newest watcher is told first. Watchers still here when the list goes are let go, so either side may
// go first.
template <typename Watcher>
class WatcherList {
public:
    WatcherList() = default;
    WatcherList(const WatcherList&) = delete;
    WatcherList& operator=(const WatcherList&) = delete;
    ~WatcherList() {
        for (Watcher* watcher = _first; watcher;) {
            Watching<Watcher>& place = PlaceOf(*watcher);
            watcher = place._next;
            place._list = nullptr;
            place._next = nullptr;
        }
    }

    // Moves watcher here from the list it was on, if any.
    void Add(Watcher& watcher) {
        Watching<Watcher>& place = PlaceOf(watcher);
        if (place._list) {
            place._list->Remove(watcher);
        }
        place._list = this;
        place._next = _first;
        _first = &watcher;
    }

    // Nothing happens for a watcher that is not in this list.
    void Remove(Watcher& watcher) {
        for (Watcher** link = &_first; *link; link = &PlaceOf(**link)._next) {
            if (*link == &watcher) {
                Watching<Watcher>& place = PlaceOf(watcher);
                *link = place._next;
                place._list = nullptr;
                place._next = nullptr;
                return;
            }
        }
    }

    // Calls tell(watcher) for each; tell only notes that something is stale and changes no list.
    template <typename Tell>
    void TellEach(Tell&& tell) const {
        for (Watcher* watcher = _first; watcher; watcher = PlaceOf(*watcher)._next) {
            tell(*watcher);
        }
    }

private:
    static Watching<Watcher>& PlaceOf(Watcher& watcher) { return watcher; }

    Watcher* _first = nullptr;
};

} // namespace Engine
