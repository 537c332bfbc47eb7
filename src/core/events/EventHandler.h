#pragma once

#include <concepts>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace EventSystem {

namespace detail {

struct HandlerCore;

// What a kind of handler knows how to do; one table per (receiver class, member function type) or callable type.
struct HandlerOps {
    void (*Invoke)(const HandlerCore& handler, const void* payload);
    bool (*Equals)(const HandlerCore& a, const HandlerCore& b); // only called for two handlers sharing this table
};

// The type-erased form the bus stores: no allocation for member functions; a shared callable for functions and
// lambdas, shared by every copy, so a copy taken for delivery keeps it alive while the original is unsubscribed.
struct HandlerCore {
    static constexpr size_t METHOD_SIZE = 2 * sizeof(void*); // a member function pointer on the Itanium ABI

    const HandlerOps* Ops = nullptr; // null: an empty handler, skipped at delivery
    void* Instance = nullptr;        // the receiver, as the class the member function belongs to
    alignas(void*) unsigned char Method[METHOD_SIZE] = {};
    std::shared_ptr<void> Callable;

    void Invoke(const void* payload) const { Ops->Invoke(*this, payload); }
    bool operator==(const HandlerCore& other) const {
        return Ops == other.Ops && (Ops == nullptr || Ops->Equals(*this, other));
    }
};

template <typename Arg>
decltype(auto) Payload(const void* payload) {
    return *static_cast<const std::remove_cvref_t<Arg>*>(payload);
}

template <typename C, typename M, typename... Args>
struct MemberOps {
    static void Invoke(const HandlerCore& handler, [[maybe_unused]] const void* payload) {
        M method;
        std::memcpy(&method, handler.Method, sizeof(M));
        C* receiver = static_cast<C*>(handler.Instance);
        (receiver->*method)(Payload<Args>(payload)...);
    }
    static bool Equals(const HandlerCore& a, const HandlerCore& b) {
        M left, right;
        std::memcpy(&left, a.Method, sizeof(M));
        std::memcpy(&right, b.Method, sizeof(M));
        return a.Instance == b.Instance && left == right;
    }
    static constexpr HandlerOps TABLE{&Invoke, &Equals};
};

template <typename F, typename... Args>
struct CallableOps {
    static void Invoke(const HandlerCore& handler, [[maybe_unused]] const void* payload) {
        (*static_cast<F*>(handler.Callable.get()))(Payload<Args>(payload)...);
    }
    static bool Equals(const HandlerCore& a, const HandlerCore& b) { return a.Callable == b.Callable; }
    static constexpr HandlerOps TABLE{&Invoke, &Equals};
};

template <typename T>
struct IsEventHandler : std::false_type {};

// R can call members of C: C itself or a class derived from it. Mutable receivers take non-const members.
template <typename R, typename C>
concept ReceiverOf = std::is_base_of_v<C, R>;
template <typename R, typename C>
concept MutableReceiverOf = ReceiverOf<R, C> && !std::is_const_v<R>;

template <typename F, typename... Args>
concept WrappableCallable = !IsEventHandler<std::remove_cvref_t<F>>::value && std::invocable<F&, Args...>;

} // namespace detail

template <typename Signature>
class EventHandler;

// A handler value the bus can call and compare. Its identity is (receiving object, member function) for a member
// handler: two values built separately from the same pair are equal, so a component unsubscribes with a handler built
// anew. A free function or lambda is a handler of its own: only that value, or a copy of it, is equal to it, so keep
// the value to unsubscribe it later. Signatures: void(const T&) for typed handlers, void() for parameterless ones.
template <typename... Args>
class EventHandler<void(Args...)> {
    static_assert(sizeof...(Args) <= 1, "an event handler takes the event record or nothing");

public:
    EventHandler() = default; // empty: the bus skips it

    // receiver may be of a class derived from the one that declares method.
    template <typename C, detail::MutableReceiverOf<C> R>
    EventHandler(R* receiver, void (C::*method)(Args...)) {
        Bind<C>(static_cast<C*>(receiver), method);
    }
    template <typename C, detail::ReceiverOf<C> R>
    EventHandler(const R* receiver, void (C::*method)(Args...) const) {
        Bind<const C>(static_cast<const C*>(receiver), method);
    }

    // A free function or a lambda (anything callable with these arguments).
    template <detail::WrappableCallable<Args...> F>
    EventHandler(F&& function) {
        using Stored = std::decay_t<F>;
        _core.Ops = &detail::CallableOps<Stored, Args...>::TABLE;
        _core.Callable = std::make_shared<Stored>(std::forward<F>(function));
    }

    void operator()(Args... args) const {
        if (!_core.Ops) {
            return;
        }
        if constexpr (sizeof...(Args) == 0) {
            _core.Invoke(nullptr);
        } else {
            _core.Invoke(static_cast<const void*>(&args)...);
        }
    }
    explicit operator bool() const { return _core.Ops != nullptr; }
    bool operator==(const EventHandler& other) const { return _core == other._core; }

    const detail::HandlerCore& Core() const { return _core; }

private:
    template <typename C, typename M>
    void Bind(C* receiver, M method) {
        static_assert(sizeof(M) <= detail::HandlerCore::METHOD_SIZE);
        _core.Ops = &detail::MemberOps<C, M, Args...>::TABLE;
        _core.Instance = const_cast<std::remove_const_t<C>*>(receiver);
        std::memcpy(_core.Method, &method, sizeof(M));
    }

    detail::HandlerCore _core;
};

namespace detail {
template <typename Signature>
struct IsEventHandler<EventHandler<Signature>> : std::true_type {};
} // namespace detail

template <typename T>
using TypedHandler = EventHandler<void(const T&)>;
using ParameterlessHandler = EventHandler<void()>;

// Handler(this, &Lane::OnLevelCompleted): a typed handler when the member takes the record, a parameterless one when
// it takes nothing. Give the record type first (Handler<Events::OnLevelLoaded>(this, &X::OnLevelLoaded)) to pick the
// typed overload of an overloaded member.
template <typename E, typename C, detail::MutableReceiverOf<C> R>
TypedHandler<E> Handler(R* receiver, void (C::*method)(const E&)) {
    return TypedHandler<E>(receiver, method);
}
template <typename E, typename C, detail::ReceiverOf<C> R>
TypedHandler<E> Handler(const R* receiver, void (C::*method)(const E&) const) {
    return TypedHandler<E>(receiver, method);
}
template <typename C, detail::MutableReceiverOf<C> R>
ParameterlessHandler Handler(R* receiver, void (C::*method)()) {
    return ParameterlessHandler(receiver, method);
}
template <typename C, detail::ReceiverOf<C> R>
ParameterlessHandler Handler(const R* receiver, void (C::*method)() const) {
    return ParameterlessHandler(receiver, method);
}

} // namespace EventSystem
