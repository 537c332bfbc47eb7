#pragma once

#include "core/di/IInstaller.h"
#include "engine/core/Component.h"

namespace DependencyInjection {

// Base of the scene installers: a component listed by its scene's context, which calls Install in list order when
// the scene starts. An exception out of Install stops that installer and the ones after it.
class BaseInstaller : public Engine::Component, public IInstaller {
public:
    void Install(DependencyContainer& container) override = 0;

protected:
    BaseInstaller() = default;
};

} // namespace DependencyInjection
