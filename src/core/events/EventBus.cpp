/*
 * Subscribing files a handler under its record type's slot, in one map for typed and another for
 * parameterless handlers. Firing walks a copy of each list in turn, so handlers may change the
 * subscriptions or fire again while a delivery is running.
 */
#include "core/events/EventBus.h"

#include <atomic>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace EventSystem {

namespace {

void LogHandlerError(std::type_index type, const char* what) {
    Engine::Log::Error("EventBus: a handler of " + Engine::TypeName(type) + " failed: " + what);
}

} // namespace

size_t EventBus::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void EventBus::Add(HandlerMap& map, size_t slot, const detail::HandlerCore& handler) {
    if (slot >= map.size()) {
        // Slots are numbered across all record types, so gaps are filled with empty lists: a first
        // handler in slot 5 grows an empty map to 6 lists.
        map.resize(slot + 1);
    }
    map[slot].push_back(handler);
}

void EventBus::Remove(HandlerMap& map, size_t slot, std::type_index type, const detail::HandlerCore& handler) {
    if (slot >= map.size() || map[slot].empty()) {
        Engine::Log::Warning(std::string(UNSUBSCRIBE_FAILED) + Engine::TypeName(type));
        return;
    }
    HandlerList& list = map[slot];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == handler) {
            list.erase(it);
            // Stops at the first match, as erase has invalidated the iterator. Once the last
            // handler is gone the list stays behind empty, and a further Unsubscribe gets the
            // warning above.
            break;
        }
    }
}

void EventBus::Deliver(size_t slot, std::type_index type, const void* payload) {
    DeliverGroup(_eventDictionary, slot, type, payload);
    // Looked up only now: the typed handlers may have changed this group, and that counts for this delivery.
    DeliverGroup(_noArgsEventDictionary, slot, type, payload);
}

void EventBus::DeliverGroup(const HandlerMap& map, size_t slot, std::type_index type, const void* payload) {
    if (slot >= map.size() || map[slot].empty()) {
        return;
    }
    const HandlerList& handlers = map[slot];
    HandlerList snapshot;
    if (!_spareSnapshots.empty()) {
        // Taken out of the pool while in use, so a nested Fire picks another spare or starts a new
        // list and cannot overwrite this one.
        snapshot = std::move(_spareSnapshots.back());
        _spareSnapshots.pop_back();
    }
    // The loop must not touch handlers itself: a subscription made by a handler can reallocate the
    // list or the whole map.
    snapshot.assign(handlers.begin(), handlers.end());

    for (const detail::HandlerCore& handler : snapshot) {
        if (!handler.Ops) {
            continue;
        }
        try {
            handler.Invoke(payload);
        } catch (const std::exception& error) {
            LogHandlerError(type, error.what());
        } catch (...) {
            LogHandlerError(type, "unknown error");
        }
    }

    snapshot.clear(); // let go of shared callables now; keep the capacity
    _spareSnapshots.push_back(std::move(snapshot));
}

} // namespace EventSystem
