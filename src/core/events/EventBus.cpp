#include "core/events/EventBus.h"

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

void EventBus::Add(HandlerMap& map, std::type_index type, const detail::HandlerCore& handler) {
    map[type].push_back(handler);
}

void EventBus::Remove(HandlerMap& map, std::type_index type, const detail::HandlerCore& handler) {
    auto entry = map.find(type);
    if (entry == map.end()) {
        Engine::Log::Warning(std::string(UNSUBSCRIBE_FAILED) + Engine::TypeName(type));
        return;
    }
    HandlerList& list = entry->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == handler) {
            list.erase(it);
            break;
        }
    }
    if (list.empty()) {
        map.erase(entry);
    }
}

void EventBus::Deliver(std::type_index type, const void* payload) {
    DeliverGroup(_eventDictionary, type, payload);
    // Looked up only now: the typed handlers may have changed this group, and that counts for this delivery.
    DeliverGroup(_noArgsEventDictionary, type, payload);
}

void EventBus::DeliverGroup(const HandlerMap& map, std::type_index type, const void* payload) {
    auto entry = map.find(type);
    if (entry == map.end()) {
        return;
    }
    HandlerList snapshot;
    if (!_spareSnapshots.empty()) {
        snapshot = std::move(_spareSnapshots.back());
        _spareSnapshots.pop_back();
    }
    snapshot.assign(entry->second.begin(), entry->second.end());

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
