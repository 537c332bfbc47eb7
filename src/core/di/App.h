#pragma once

#include "core/di/BaseContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace DependencyInjection {

// Starts a scene's installation: when its scene object is created (Awake) it initialises the scene's context. Create
// the context and its installers first, then the App, so installation runs before the scene's other objects exist.
class App final : public Engine::Component {
public:
    App() = default;
    explicit App(BaseContext& sceneContext) : _sceneContext(&sceneContext) {}

    void SetSceneContext(BaseContext& sceneContext) { _sceneContext = &sceneContext; }

protected:
    void Awake() override;

private:
    Engine::Handle<BaseContext> _sceneContext;
};

} // namespace DependencyInjection
