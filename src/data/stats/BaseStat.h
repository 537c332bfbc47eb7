#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "data/Notification.h"

namespace PlayerDataSystem::Models::Stats {

// The error of reading or writing a stat as a type it does not hold.
class InvalidCastException : public std::runtime_error {
public:
    explicit InvalidCastException(const std::string& message = "") : std::runtime_error(message) {}
};

// The in-memory holder of one stored value of the player data. The preferences store registers one stat per key:
// on a first run it writes the stat's value as the key's default, on later runs the stat takes the stored value
// (Load); either way it then holds what is stored. The store hands it every value written to the key afterwards; the
// stat decides whether that is a change and tells its listeners. Stats are registered once and live for the whole
// run.
//
// Get<T> and Set<T> take the value type explicitly; asking for a type the stat does not hold throws
// InvalidCastException.
class BaseStat {
public:
    BaseStat() = default;
    virtual ~BaseStat() = default;
    BaseStat(const BaseStat&) = delete;
    BaseStat& operator=(const BaseStat&) = delete;

    // Raised after a written value was stored; listeners re-read the value through the player data.
    Notification Changed;

    bool IsDirty() const { return _isDirty; }
    // Setting it raises Changed; clearing it raises nothing. Neither happens while a stored value is loaded.
    void SetIsDirty(bool dirty);

    template <typename T>
    T Get() {
        T value{};
        GetErased(typeid(T), &value);
        return value;
    }
    // True when the stat took the value as a change and notified its listeners.
    template <typename T>
    bool Set(const std::type_identity_t<T>& value) {
        return SetErased(typeid(T), &value);
    }
    // Notifies the listeners without a value.
    virtual bool Set();
    // Takes a value an earlier run stored as the held one, as Set<T> would hold it, and tells nobody: that is how a
    // registered stat starts from the preferences, so the first write after a restart compares against what is
    // stored. Throws as Set<T> does.
    template <typename T>
    void Load(const std::type_identity_t<T>& value) {
        LoadErased(typeid(T), &value);
    }

    virtual std::type_index GetStatType() const = 0;

protected:
    // value points at an object of the type named; GetValue writes the held value into it.
    virtual void GetValue(std::type_index type, void* value) = 0;
    // The base behaviour raises Changed and returns true. Load runs it too, with Changed held back.
    virtual bool SetValue(std::type_index type, const void* value);
    void ValidateType(std::type_index type) const;

private:
    // Out of line, so the compiler never follows a value of one type into the branches meant for another.
    void GetErased(std::type_index type, void* value);
    bool SetErased(std::type_index type, const void* value);
    void LoadErased(std::type_index type, const void* value);
    void RaiseChanged();

    bool _isDirty = false;
    bool _loading = false; // inside Load: a write is no change and nobody hears of it
};

namespace detail {

// A stat holding one value of type T, read back unchanged; the subclass decides what a write stores.
template <typename T>
class ValueStat : public BaseStat {
public:
    const T& CurrentValue() const { return _currentValue; }
    std::type_index GetStatType() const override { return typeid(T); }

protected:
    explicit ValueStat(T initial) : _currentValue(std::move(initial)) {}
    void GetValue(std::type_index type, void* value) override {
        ValidateType(type);
        *static_cast<T*>(value) = _currentValue;
    }
    // Stores the value and notifies on every write.
    bool StoreAlways(std::type_index type, const void* value) {
        ValidateType(type);
        _currentValue = *static_cast<const T*>(value);
        return BaseStat::SetValue(type, value);
    }

    T _currentValue;
};

} // namespace detail
} // namespace PlayerDataSystem::Models::Stats
