#pragma once

#include <string_view>

#include "core/di/DependencyContainer.h"

namespace DependencyInjection {

// Where a scene's code finds its services: a front for the process-wide container.
class IContext {
public:
    virtual ~IContext() = default;

    virtual DependencyContainer& GetContainer() const = 0;

    // Same result and failures as DependencyContainer::Resolve.
    template <typename T>
    T* Resolve(std::string_view id = "") const {
        return GetContainer().template Resolve<T>(id);
    }
};

} // namespace DependencyInjection
