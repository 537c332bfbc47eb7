#pragma once

#include <cstddef>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/di/ServiceRef.h"

namespace DependencyInjection {

class DependencyContainer;

// The fields a component wants filled from the dependency container: for each, the type it is looked up by (the
// field's declared pointee type, exactly), the id, and where to store the result. Filled by
// IInjectable::DeclareInjections; the field addresses must stay valid while the list is used (they are members of the
// component that declared them).
class InjectionList {
public:
    // field: address of a pointer member, e.g. list.Add(&_eventBus) or list.Add(&_levels, "AllLevelDataList").
    template <typename T>
    void Add(T** field, std::string id = "") {
        _entries.push_back(Entry{std::type_index(typeid(T)), std::move(id), field, &Assign<T>, &IsEmpty<T>});
    }

    // Fills every field in list order. A key that is absent sets its field to null, after the container's one error
    // line for it; the other fields are filled all the same. Throws DependencyCastError when a stored object cannot be
    // read as its field's type.
    void InjectFrom(const DependencyContainer& container) const;
    // The same for the fields that are still null; fields already filled (by an injector, say) are left alone.
    void InjectMissingFrom(const DependencyContainer& container) const;

    size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        std::type_index Type;
        std::string Id;
        void* Field; // a T**
        void (*Store)(void* field, const ServiceRef& value);
        bool (*Empty)(const void* field);
    };

    template <typename T>
    static void Assign(void* field, const ServiceRef& value) {
        *static_cast<T**>(field) = value.template As<T>();
    }
    template <typename T>
    static bool IsEmpty(const void* field) {
        return *static_cast<T* const*>(field) == nullptr;
    }
    void Inject(const Entry& entry, const DependencyContainer& container) const;

    std::vector<Entry> _entries;
};

// A component (or any object) whose fields are filled from the dependency container. This is where a class declares
// its injected fields, all in one place:
//
//     void DeclareInjections(InjectionList& list) override {
//         BasePoolObject::DeclareInjections(list); // a subclass lists its base's fields first
//         list.Add(&_eventBus);
//         list.Add(&_playerData);
//     }
class IInjectable {
public:
    virtual ~IInjectable() = default;

    virtual void DeclareInjections(InjectionList& list) = 0;
};

// Fills target's declared fields from container (see InjectionList::InjectFrom).
void InjectFields(IInjectable& target, const DependencyContainer& container);
// Fills those of target's declared fields that are still null: for components that look their services up on first
// use when no injector filled them.
void InjectMissingFields(IInjectable& target, const DependencyContainer& container);

} // namespace DependencyInjection
