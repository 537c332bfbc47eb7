#include "core/di/SceneContext.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace DependencyInjection {

void SceneContext::Initialize() {
    for (size_t i = 0; i < _installers.size(); ++i) {
        BaseInstaller* installer = _installers[i].Get();
        if (!installer) {
            // A destroyed installer is a broken scene set-up; the others still install.
            Engine::Log::Warning("SceneContext '" + GetGameObject().GetName() + "': installer " + std::to_string(i) +
                                 " is gone; skipped");
            continue;
        }
        installer->Install(GetContainer());
    }
}

} // namespace DependencyInjection
