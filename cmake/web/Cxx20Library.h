#pragma once

// The web preset includes this before every C++ file. Emscripten's C++ library in Debian (libc++ 13) lacks a few
// C++20 parts the game uses; they are added here for that library only (elsewhere this adds nothing), the smallest
// way that keeps the game's code as it is. <coroutine> is in cmake/web/include.

#include "FloatCharConv.h"

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <atomic>
#include <bit>
#include <memory>
#include <type_traits>
#include <utility>

_LIBCPP_BEGIN_NAMESPACE_STD

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// The page has one thread, so the atomic shared pointer is a plain one with the atomic's interface.
template <class T>
struct atomic<shared_ptr<T>> {
    using value_type = shared_ptr<T>;
    static constexpr bool is_always_lock_free = false;

    atomic() noexcept = default;
    atomic(shared_ptr<T> value) noexcept : _value(std::move(value)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;
    void operator=(shared_ptr<T> value) noexcept { store(std::move(value)); }
    operator shared_ptr<T>() const noexcept { return load(); }

    bool is_lock_free() const noexcept { return false; }
    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return _value; }
    void store(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept { _value.swap(value); }
    shared_ptr<T> exchange(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept {
        _value.swap(value);
        return value;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                                 memory_order = memory_order_seq_cst) noexcept {
        if (_value == expected && !_value.owner_before(expected) && !expected.owner_before(_value)) {
            _value = std::move(desired);
            return true;
        }
        expected = _value;
        return false;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order, memory_order) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order, memory_order) noexcept {
        return compare_exchange_strong(expected, std::move(desired));
    }

private:
    shared_ptr<T> _value;
};

_LIBCPP_END_NAMESPACE_STD

#endif
