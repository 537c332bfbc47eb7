#pragma once

#include <functional>

#include "services/remote/EditableRemoteValues.h"

namespace Game::Scripts::Core {

// Fixed values, ready at once: the defaults, with IsDebug set. What the start-up registers. The values change only
// through the setters (the debug options), for the rest of the run.
class TestRemoteData final : public EditableRemoteValues {
public:
    TestRemoteData() : EditableRemoteValues(true) {}

    // Calls onReady before returning.
    void Initialize(std::function<void()> onReady) override;
};

} // namespace Game::Scripts::Core
