#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace DependencyInjection {

// Raised when a registered object is asked for as a type it cannot be read as.
class DependencyCastError final : public std::bad_cast {
public:
    explicit DependencyCastError(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

// A non-owning, type-checked reference to an object kept in the dependency container. It remembers the object's
// address as the type it was handed over as and, for a polymorphic object, the address and type of the whole (most
// derived) object, so it can be read back as either of those two types and as nothing else: reading it as any other
// type raises DependencyCastError. An empty reference reads as null.
class ServiceRef {
public:
    ServiceRef() = default;

    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, ServiceRef>) ServiceRef(T& object)
        : _address(&object), _type(&typeid(T)) {
        static_assert(!std::is_const_v<T>, "services are registered as modifiable objects");
        if constexpr (std::is_polymorphic_v<T>) {
            _wholeAddress = dynamic_cast<void*>(&object);
            _wholeType = &typeid(object);
        }
    }

    bool IsEmpty() const { return _address == nullptr; }
    explicit operator bool() const { return _address != nullptr; }
    // The type the object was handed over as; meaningless for an empty reference.
    std::type_index Type() const { return _type ? std::type_index(*_type) : std::type_index(typeid(void)); }
    // The address of the object as a T; null for an empty reference. Throws DependencyCastError when T is neither the
    // type it was handed over as nor its most derived type.
    template <typename T>
    T* As() const {
        if (_address == nullptr) {
            return nullptr;
        }
        if (typeid(T) == *_type) {
            return static_cast<T*>(_address);
        }
        if (_wholeType && typeid(T) == *_wholeType) {
            return static_cast<T*>(_wholeAddress);
        }
        ThrowCastError(typeid(T));
    }

    // Same object seen through the same type.
    bool operator==(const ServiceRef& other) const { return _address == other._address && Type() == other.Type(); }

private:
    [[noreturn]] void ThrowCastError(const std::type_info& wanted) const;

    void* _address = nullptr;
    const std::type_info* _type = nullptr;
    void* _wholeAddress = nullptr; // only for polymorphic objects
    const std::type_info* _wholeType = nullptr;
};

} // namespace DependencyInjection
