#include "core/routines/Routine.h"

#include <string_view>

namespace RoutineSystem {

namespace {

// Turns the compiler's "static RoutineSystem::Routine Game::Blinker::Blink(int) const" into "Game::Blinker::Blink".
std::string QualifiedRoutineName(std::string_view signature) {
    constexpr std::string_view STATIC_PREFIX = "static ";
    if (signature.starts_with(STATIC_PREFIX)) {
        signature.remove_prefix(STATIC_PREFIX.size());
    }
    constexpr std::string_view RETURN_TYPE = "RoutineSystem::Routine ";
    if (signature.starts_with(RETURN_TYPE)) {
        signature.remove_prefix(RETURN_TYPE.size());
    }
    // Cut the parameter list: the parenthesis that matches the last closing one.
    const size_t close = signature.rfind(')');
    if (close != std::string_view::npos &&
        signature.find_first_not_of(" const&volatile", close + 1) == signature.npos) {
        int depth = 0;
        for (size_t i = close + 1; i-- > 0;) {
            if (signature[i] == ')') {
                ++depth;
            } else if (signature[i] == '(' && --depth == 0) {
                signature = signature.substr(0, i);
                break;
            }
        }
    }
    return std::string(signature);
}

} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

std::string Routine::GeneratedKey() const {
    return _handle ? QualifiedRoutineName(_handle.promise().FunctionName()) : std::string();
}

Routine::promise_type::~promise_type() {
    // The worker takes chains apart from the innermost routine up, so this only fires for a chain it never ran.
    if (Child) {
        Child.destroy();
    }
}

namespace detail {

void NestedAwaiter::await_suspend(Routine::Handle waiting) const noexcept {
    waiting.promise().Wait.Kind = WaitKind::Nested;
    waiting.promise().Child = Child;
    Child.promise().Parent = waiting;
}

} // namespace detail

} // namespace RoutineSystem
