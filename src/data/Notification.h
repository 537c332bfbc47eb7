#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace PlayerDataSystem {

// A parameterless callback that can be compared, so that a listener can unsubscribe with a value built anew.
// Built from (instance, member function), two listeners are equal when both match; built from any other callable,
// a listener equals only itself and its copies, so keep the value to unsubscribe it later.
class ChangeListener {
public:
    template <typename C>
    ChangeListener(C* instance, void (C::*method)()) : _instance(instance), _invokeMember(&InvokeMember<C>) {
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method.data(), &method, sizeof(method));
    }
    explicit ChangeListener(std::function<void()> function);

    void operator()() const;
    bool operator==(const ChangeListener& other) const;

private:
    template <typename C>
    static void InvokeMember(const ChangeListener& self) {
        void (C::*method)();
        std::memcpy(&method, self._method.data(), sizeof(method));
        (static_cast<C*>(self._instance)->*method)();
    }

    void* _instance = nullptr;                              // not owned; must outlive the subscription
    void (*_invokeMember)(const ChangeListener&) = nullptr; // one per instance type
    std::array<unsigned char, 2 * sizeof(void*)> _method{}; // the member function pointer's bytes
    std::shared_ptr<const std::function<void()>> _function; // set for plain callables; its address is the identity
};

// A notification without arguments with any number of listeners, run in subscription order. The listener list is
// replaced as a whole on every change (compare-and-swap), so subscribing is safe from any thread and a listener may
// subscribe or unsubscribe while the notification runs; that run still calls the listeners it started with.
// Listeners belong to the object that holds the notification: copying that object does not copy them.
class Notification {
public:
    Notification() = default;
    Notification(const Notification&) noexcept {}
    Notification& operator=(const Notification&) noexcept { return *this; }

    void Subscribe(ChangeListener listener);
    // Removes the most recent subscription equal to the listener; does nothing when there is none.
    void Unsubscribe(const ChangeListener& listener);
    // Runs on the caller's thread; a listener that throws stops the run and the exception reaches the caller.
    void Raise() const;
    size_t ListenerCount() const;

private:
    using ListenerList = std::vector<ChangeListener>;
    std::atomic<std::shared_ptr<const ListenerList>> _listeners;
};

} // namespace PlayerDataSystem
