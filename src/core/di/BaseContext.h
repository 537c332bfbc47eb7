#pragma once

#include <string>
#include <vector>

#include "core/di/BaseInstaller.h"
#include "core/di/DependencyContainer.h"
#include "core/di/IContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace DependencyInjection {

// A scene's context: the scene's installers, in order, and a front for the process-wide container that every context
// shares. What Initialize does with the installers is the subclass's business (SceneContext runs them).
class BaseContext : public Engine::Component, public IContext {
public:
    virtual void Initialize() = 0;

    DependencyContainer& GetContainer() const override { return *_dependencyContainer; }

    // Same result and failures as DependencyContainer::Register.
    template <typename T>
    void Register(T& instance, std::string id = "") {
        _dependencyContainer->Register<T>(instance, std::move(id));
    }

    // Scene set-up: appends an installer to run after those added before it.
    void AddInstaller(BaseInstaller& installer) { _installers.emplace_back(&installer); }
    const std::vector<Engine::Handle<BaseInstaller>>& Installers() const { return _installers; }

protected:
    BaseContext();

    std::vector<Engine::Handle<BaseInstaller>> _installers;

private:
    DependencyContainer* _dependencyContainer; // the process-wide container
};

} // namespace DependencyInjection
