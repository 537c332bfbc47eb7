#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "core/di/ServiceRef.h"

namespace DependencyInjection {

// The process-wide registry of shared services, keyed by (type, id). A service is found only under the very type it
// was registered under: an object registered as PoolManager is not found as IPoolManager or as a base class, so it is
// registered once per type it is to be found by. Ids are compared as text, case-sensitively; "" is the default id.
//
// The container owns nothing: it keeps references, and whoever created a service keeps it alive for as long as it is
// registered (plain services live for the whole process). There are no scopes, no lifetimes and no construction.
// Entries are never removed during play; the registry survives scene changes.
//
// Main thread only.
class DependencyContainer {
public:
    // "Registered type(" + full type name + ") is not registered!"
    static constexpr std::string_view NOT_REGISTERED_PREFIX = "Registered type(";
    static constexpr std::string_view NOT_REGISTERED_SUFFIX = ") is not registered!";

    DependencyContainer() = default;
    DependencyContainer(const DependencyContainer&) = delete;
    DependencyContainer& operator=(const DependencyContainer&) = delete;

    // The one container of the process, empty until the first scene installs its services.
    static DependencyContainer& Instance();

    // Adds instance under (T, id). Throws std::invalid_argument when the key is taken; the first entry stays.
    template <typename T>
    void Register(T& instance, std::string id = "") {
        Register(ServiceRef(instance), std::type_index(typeid(T)), std::move(id));
    }
    // The same with the type chosen at run time. Resolve<T> later reads the object as T, which works when T is the
    // type the reference was made from or the object's most derived type; anything else is a DependencyCastError.
    // Throws std::invalid_argument for an empty reference too.
    void Register(ServiceRef instance, std::type_index type, std::string id = "");

    // Adds or replaces the entry under (T, id); never fails on a taken key.
    template <typename T>
    void ForceRegister(T& instance, std::string id = "") {
        ForceRegister(ServiceRef(instance), std::type_index(typeid(T)), std::move(id));
    }
    void ForceRegister(ServiceRef instance, std::type_index type, std::string id = "");

    // The object under (T, id), or null after one error line (see TryToResolve) when there is none. Throws
    // DependencyCastError when the stored object cannot be read as a T.
    template <typename T>
    T* Resolve(std::string_view id = "") const {
        ServiceRef found;
        TryToResolve(KeyView{std::type_index(typeid(T)), id, TypeHashOf<T>()}, found);
        return found.template As<T>();
    }
    // Sets obj and returns true when (type, id) is present. Otherwise logs "Registered type(<full type name>) is not
    // registered!" at error level (whatever the id was; the id is not in the line), empties obj and returns false.
    bool TryToResolve(std::type_index type, ServiceRef& obj, std::string_view id = "") const;
    // Whether (type, id) is present; logs nothing.
    bool IsRegistered(std::type_index type, std::string_view id = "") const;
    template <typename T>
    bool IsRegistered(std::string_view id = "") const {
        return _registeredInstances.contains(KeyView{std::type_index(typeid(T)), id, TypeHashOf<T>()});
    }

    size_t Count() const { return _registeredInstances.size(); }
    // Forgets every entry. The game never calls this; tests use it to start each case from an empty registry.
    void Clear() { _registeredInstances.clear(); }

private:
    struct Key {
        std::type_index Type;
        std::string Id;
    };
    struct KeyView {
        std::type_index Type;
        std::string_view Id;
        size_t TypeHash; // Type.hash_code()
    };
    // A type's hash_code hashes its name; the templates work it out once per type.
    template <typename T>
    static size_t TypeHashOf() {
        static const size_t hash = std::type_index(typeid(T)).hash_code();
        return hash;
    }
    // Hashes and compares keys by type and id; looks up with a string_view id without building a string. (An ordered
    // map compared the types' names at every node of the walk, and services are resolved every frame.)
    struct KeyHash {
        using is_transparent = void;
        static size_t Mix(size_t typeHash, std::string_view id) {
            return typeHash ^ (std::hash<std::string_view>{}(id)*31);
        }
        size_t operator()(const Key& key) const { return Mix(key.Type.hash_code(), key.Id); }
        size_t operator()(const KeyView& key) const { return Mix(key.TypeHash, key.Id); }
    };
    bool TryToResolve(const KeyView& key, ServiceRef& obj) const;
    struct KeyEqual {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return a.Type == b.Type && std::string_view(a.Id) == std::string_view(b.Id);
        }
    };

    std::unordered_map<Key, ServiceRef, KeyHash, KeyEqual> _registeredInstances;
};

} // namespace DependencyInjection
