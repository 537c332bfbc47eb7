#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/events/EventHandler.h"
#include "core/events/IEvent.h"

namespace EventSystem {

template <typename T>
concept EventRecord = std::is_base_of_v<IEvent, T>;

// The game's one publish/subscribe channel: synchronous, keyed by the record type alone.
//
// Fire<T> calls the typed handlers of T (in subscription order), then the parameterless handlers of T (in
// subscription order), and returns when all have run. Each group is copied before it is walked: handlers subscribed
// or unsubscribed by a handler count from the next Fire, except that the parameterless group is copied only after
// the typed group ran, so a typed handler's change to it counts at once. A handler that throws is logged at error
// level and the others still run. A handler may fire again; the inner Fire completes first.
//
// Handlers are compared by (receiving object, member function), see EventHandler; the same handler subscribed twice
// is two entries and is called twice. Subscribers remove what they added (on disable, recycle or dispose).
// Main thread only.
class EventBus {
public:
    // "EventBus: Unsubscribe failed, no event of type " + full type name
    static constexpr std::string_view UNSUBSCRIBE_FAILED = "EventBus: Unsubscribe failed, no event of type ";

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    void Initialize() {} // the bus needs no preparation

    template <EventRecord T>
    void Subscribe(const TypedHandler<T>& handler) {
        Add(_eventDictionary, SlotOf<T>(), handler.Core());
    }
    template <EventRecord T>
    void Subscribe(const ParameterlessHandler& handler) {
        Add(_noArgsEventDictionary, SlotOf<T>(), handler.Core());
    }

    // Removes the earliest entry equal to handler; one that is not there is ignored silently. When T has no handler
    // of this kind at all, logs the warning UNSUBSCRIBE_FAILED + the full type name of T and changes nothing.
    template <EventRecord T>
    void Unsubscribe(const TypedHandler<T>& handler) {
        Remove(_eventDictionary, SlotOf<T>(), typeid(T), handler.Core());
    }
    template <EventRecord T>
    void Unsubscribe(const ParameterlessHandler& handler) {
        Remove(_noArgsEventDictionary, SlotOf<T>(), typeid(T), handler.Core());
    }

    template <EventRecord T>
    void Fire(const T& payload) {
        Deliver(SlotOf<T>(), typeid(T), &payload);
    }

private:
    using HandlerList = std::vector<detail::HandlerCore>;
    // Handler lists by a process-wide number per record type, handed out on first use of the type, so a Fire finds
    // its lists by index instead of hashing the type's name. A type without handlers has an empty list or none.
    using HandlerMap = std::vector<HandlerList>;

    static size_t NextSlot();
    template <typename T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }

    static void Add(HandlerMap& map, size_t slot, const detail::HandlerCore& handler);
    static void Remove(HandlerMap& map, size_t slot, std::type_index type, const detail::HandlerCore& handler);
    void Deliver(size_t slot, std::type_index type, const void* payload);
    void DeliverGroup(const HandlerMap& map, size_t slot, std::type_index type, const void* payload);

    HandlerMap _eventDictionary;              // typed handlers, called with the record
    HandlerMap _noArgsEventDictionary;        // parameterless handlers
    std::vector<HandlerList> _spareSnapshots; // copies of lists for delivery, kept so a Fire does not allocate
};

} // namespace EventSystem
