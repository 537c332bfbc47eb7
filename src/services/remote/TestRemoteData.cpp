/*
 * Signals readiness on every Initialize call and loads nothing; an empty callback is skipped.
 */
#include "services/remote/TestRemoteData.h"

namespace Game::Scripts::Core {

void TestRemoteData::Initialize(std::function<void()> onReady) {
    if (onReady) {
        onReady();
    }
}

} // namespace Game::Scripts::Core
