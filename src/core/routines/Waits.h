#pragma once

#include <memory>
#include <type_traits>

#include "core/routines/Routine.h"

namespace RoutineSystem {

// The waits a routine can co_await, each resumed by the RoutineWorker at its place in the engine's frame:
//   WaitForNextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil   after Update, from the next frame on;
//   WaitForEndOfFrame                                                     after rendering, in this frame;
//   WaitForFixedStep                                                      after the next fixed step's physics.
// Every wait is trivially copyable and takes its arguments through a constructor: g++ 12 copies a braced temporary
// with non-trivial members inside a co_await expression bitwise, and the copy frees a bad pointer at -O2.

// Resumes after the next frame's Update.
struct WaitForNextFrame : detail::WaitTag {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering (at the end of the next one when awaited that late).
struct WaitForEndOfFrame : detail::WaitTag {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step (its FixedUpdates and trigger contacts).
struct WaitForFixedStep : detail::WaitTag {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after Update of the first later frame by which this many seconds of game time have passed. Game time
// stands still at time scale 0, and so does the wait. Always waits at least one frame.
class WaitForSeconds : public detail::WaitTag {
public:
    explicit WaitForSeconds(float seconds) noexcept : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// As WaitForSeconds, in real time: the time scale does not slow it.
class WaitForSecondsRealtime : public detail::WaitTag {
public:
    explicit WaitForSecondsRealtime(float seconds) noexcept : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    float _seconds;
};

namespace detail {
// What WaitUntil accepts: a named condition (a local or parameter of the routine, which lives in its frame) or a
// plain function pointer. A temporary lambda would die inside the co_await expression.
template <typename Condition>
inline constexpr bool IS_SAFE_CONDITION_ARGUMENT =
    std::is_lvalue_reference_v<Condition> || std::is_pointer_v<std::remove_cvref_t<Condition>>;
} // namespace detail

// Resumes once the condition returns true: tested when awaited (no wait when it already holds), then once per frame
// after Update. The wait refers to the condition, which must outlive it: name the lambda as a local first.
//     auto opened = [&door] { return door.IsOpen(); };
//     co_await WaitUntil(opened);
class WaitUntil : public detail::WaitTag {
public:
    explicit WaitUntil(bool (*condition)()) noexcept : _condition{nullptr, nullptr, condition} {}

    template <typename Condition>
    requires(!std::is_pointer_v<std::remove_cvref_t<Condition>>) explicit WaitUntil(Condition&& condition) noexcept
        : _condition{std::addressof(condition), [](const void* object) {
                         return static_cast<bool>((*static_cast<const std::remove_reference_t<Condition>*>(object))());
                     }} {
        static_assert(detail::IS_SAFE_CONDITION_ARGUMENT<Condition>,
                      "name the condition as a local before co_await WaitUntil(condition): a temporary lambda does "
                      "not outlive the co_await expression, and g++ 12 miscompiles it there");
    }

    bool await_ready() const noexcept { return _condition(); }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    detail::ConditionRef _condition;
};

} // namespace RoutineSystem
