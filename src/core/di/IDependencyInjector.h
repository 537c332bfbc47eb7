#pragma once

#include "core/di/InjectMode.h"

namespace DependencyInjection {

// What a pool asks of a scene object it creates or hands out: the object's first IDependencyInjector is run when its
// mode is Create (after creation) or Spawn (after activation).
class IDependencyInjector {
public:
    virtual ~IDependencyInjector() = default;

    virtual InjectMode GetInjectMode() const = 0;
    virtual void InjectDependencies() = 0;
};

} // namespace DependencyInjection
