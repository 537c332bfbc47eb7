/*
 * Starts the scene context's installation when the component awakes; without a context it logs an
 * error and installs nothing.
 */
#include "core/di/App.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace DependencyInjection {

void App::Awake() {
    BaseContext* context = _sceneContext.Get();
    if (!context) {
        Engine::Log::Error("App '" + GetGameObject().GetName() + "': no scene context; nothing installed");
        return;
    }
    context->Initialize();
}

} // namespace DependencyInjection
