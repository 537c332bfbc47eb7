/*
 * Both ways of registering reject an empty reference before touching the map; after that, Register
 * refuses a taken key while ForceRegister overwrites it. Lookups use a view of the id, and a
 * failed one logs and yields an empty reference instead of throwing.
 */
#include "core/di/DependencyContainer.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace DependencyInjection {

namespace {

std::string Describe(std::type_index type, std::string_view id) {
    return "type(" + Engine::TypeName(type) + ") with id \"" + std::string(id) + "\"";
}

void RequireInstance(const ServiceRef& instance, std::type_index type, std::string_view id) {
    if (instance.IsEmpty()) {
        throw std::invalid_argument("DependencyContainer: cannot register an empty reference as " + Describe(type, id));
    }
}

} // namespace

DependencyContainer& DependencyContainer::Instance() {
    // Built on the first call, so the order in which other static objects are initialised does not
    // matter.
    static DependencyContainer instance;
    return instance;
}

void DependencyContainer::Register(ServiceRef instance, std::type_index type, std::string id) {
    RequireInstance(instance, type, id);
    // Checked first because emplace would silently keep the old entry. The id must also still be
    // intact for the error text, and the insertion below moves it away.
    if (_registeredInstances.contains(KeyView{type, id, type.hash_code()})) {
        throw std::invalid_argument("DependencyContainer: " + Describe(type, id) + " is already registered!");
    }
    _registeredInstances.emplace(Key{type, std::move(id)}, instance);
}

void DependencyContainer::ForceRegister(ServiceRef instance, std::type_index type, std::string id) {
    RequireInstance(instance, type, id);
    _registeredInstances.insert_or_assign(Key{type, std::move(id)}, instance);
}

bool DependencyContainer::TryToResolve(std::type_index type, ServiceRef& obj, std::string_view id) const {
    return TryToResolve(KeyView{type, id, type.hash_code()}, obj);
}

bool DependencyContainer::TryToResolve(const KeyView& key, ServiceRef& obj) const {
    auto it = _registeredInstances.find(key);
    if (it == _registeredInstances.end()) {
        Engine::Log::Error(std::string(NOT_REGISTERED_PREFIX) + Engine::TypeName(key.Type) +
                           std::string(NOT_REGISTERED_SUFFIX));
        // Emptied so that a reference the caller reuses does not keep the service of an earlier
        // lookup; Resolve turns it into null.
        obj = ServiceRef();
        return false;
    }
    obj = it->second;
    return true;
}

bool DependencyContainer::IsRegistered(std::type_index type, std::string_view id) const {
    return _registeredInstances.contains(KeyView{type, id, type.hash_code()});
}

} // namespace DependencyInjection
