/*
 * Builds the error for a failed read, adding the most derived type only when it differs from the
 * type the object was handed over as.
 */
#include "core/di/ServiceRef.h"

#include "engine/core/TypeName.h"

namespace DependencyInjection {

void ServiceRef::ThrowCastError(const std::type_info& wanted) const {
    std::string message = "Registered object of type(" + Engine::TypeName(*_type) + ")";
    if (_wholeType && *_wholeType != *_type) {
        message += " (a " + Engine::TypeName(*_wholeType) + ")";
    }
    message += " cannot be read as " + Engine::TypeName(wanted);
    throw DependencyCastError(std::move(message));
}

} // namespace DependencyInjection
