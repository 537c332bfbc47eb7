#include "core/di/ServiceRef.h"

#include "core/di/TypeName.h"

namespace DependencyInjection {

void ServiceRef::ThrowCastError(const std::type_info& wanted) const {
    std::string message = "Registered object of type(" + FullTypeName(*_type) + ")";
    if (_wholeType && *_wholeType != *_type) {
        message += " (a " + FullTypeName(*_wholeType) + ")";
    }
    message += " cannot be read as " + FullTypeName(wanted);
    throw DependencyCastError(std::move(message));
}

} // namespace DependencyInjection
