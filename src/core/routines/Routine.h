#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>

namespace RoutineSystem {

class Routine;

namespace detail {

// Every wait a routine may co_await derives from this empty tag (see Waits.h).
struct WaitTag {};

enum class WaitKind : uint8_t {
    NextFrame,
    EndOfFrame,
    FixedStep,
    ScaledSeconds,
    RealSeconds,
    Condition,
    Nested, // waits for the routine in RoutinePromise::Child
};

// A non-owning call of a condition that lives in the waiting routine's frame (a named local or a parameter), so it
// outlives the wait. Trivially copyable on purpose: see the note on WaitUntil.
// A missing condition counts as met.
struct ConditionRef {
    const void* Object = nullptr;
    bool (*Invoke)(const void* object) = nullptr; // calls Object
    bool (*Function)() = nullptr;                 // or this plain function
    bool operator()() const { return Function ? Function() : Invoke ? Invoke(Object) : true; }
};

// What a suspended routine waits for. Written by the awaiter as it suspends; Frame and Ticket are stamped by the
// worker, which resumes a wait only in a phase pass that began after the wait did.
struct WaitState {
    WaitKind Kind = WaitKind::NextFrame;
    double Remaining = 0; // seconds still to wait, for the two timed kinds
    ConditionRef Condition;
    int64_t Frame = 0;   // frame count when the wait began
    uint64_t Ticket = 0; // order of the wait among all waits of the worker
};

template <typename T>
inline constexpr bool IS_ROUTINE_WAIT = std::is_base_of_v<WaitTag, T>;

} // namespace detail

// A routine: a C++20 coroutine run in steps by the RoutineWorker, one step per wait. A routine function returns
// Routine and may co_await only the waits of Waits.h or another Routine; anything else is refused at compile time.
// Await a routine as a plain call, co_await Child(...), or by name, co_await std::move(child); build anything else
// (a conditional, a call through a helper) into a named local first: g++ 12 places such a temporary inside the
// child's frame and reads it after the child is gone.
//
// A Routine value owns its coroutine until it is started (RoutineController::StartRoutine) or awaited; one that is
// dropped unstarted is destroyed without running a step. Lambda coroutines must not capture: the closure dies with
// the full expression that called it, long before the routine's later steps; pass state as parameters instead.
class Routine {
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsEmpty() const { return !_handle; }
    explicit operator bool() const { return !IsEmpty(); }

    // The key a routine runs under when it is started without one: the qualified name of the routine function
    // ("Game::Blinker::Blink"), so one routine kind runs once at a time. Empty for an empty routine.
    std::string GeneratedKey() const;

    // Hands the coroutine over to its new owner (the worker, or the routine that awaits it).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;
};

namespace detail {

// Awaiting another routine: the awaiting routine suspends and the worker runs the child's first step at once, in a
// loop rather than by symmetric transfer (which grows the stack with g++ 12).
struct NestedAwaiter {
    Routine::Handle Child;

    bool await_ready() const noexcept { return !Child; } // an empty routine is over before it starts
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace detail

class Routine::promise_type {
public:
    // The default argument is evaluated inside the routine function's own frame set-up, which names the routine.
    explicit promise_type(std::source_location where = std::source_location::current()) noexcept
        : _functionName(where.function_name()) {}
    ~promise_type();
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; } // started by the worker, not by the call
    std::suspend_always final_suspend() const noexcept { return {}; }   // the worker reads done() and destroys
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { Exception = std::current_exception(); }

    template <typename Wait>
    std::remove_cvref_t<Wait> await_transform(Wait&& wait) const noexcept {
        using Plain = std::remove_cvref_t<Wait>;
        static_assert(!std::is_same_v<Plain, Routine>, "await a named routine with co_await std::move(routine)");
        static_assert(detail::IS_ROUTINE_WAIT<Plain>, "a routine co_awaits only the waits of Waits.h or a Routine");
        // g++ 12 copies temporaries inside co_await bitwise: waits must be safe to copy that way.
        static_assert(std::is_trivially_copyable_v<Plain>, "a wait must be trivially copyable");
        return wait;
    }
    detail::NestedAwaiter await_transform(Routine&& routine) const noexcept { return {routine.Release()}; }

    const char* FunctionName() const { return _functionName; }

    // Scheduler state, read and written by the worker and the awaiters.
    detail::WaitState Wait;
    Handle Child;  // the routine this one awaits; owned by this frame
    Handle Parent; // the routine awaiting this one, if any
    std::exception_ptr Exception;

private:
    const char* _functionName;
};

} // namespace RoutineSystem
