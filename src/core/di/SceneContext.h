#pragma once

#include "core/di/BaseContext.h"

namespace DependencyInjection {

// The context of a scene: Initialize runs the installers in list order with the process-wide container, and keeps no
// state of its own. An exception out of an installer ends the run there and reaches the caller.
class SceneContext : public BaseContext {
public:
    void Initialize() override;
};

} // namespace DependencyInjection
