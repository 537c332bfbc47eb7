// Stand-in for the engine's store access until the preferences back ends land; removed with that merge.
#include "data/support/MemoryPreferences.h"

namespace Engine {
namespace {
Preferences* current = nullptr;
}

Preferences& Preferences::Current() {
    static DataTests::MemoryPreferences builtIn;
    return current ? *current : builtIn;
}

void Preferences::SetCurrent(Preferences* preferences) {
    current = preferences;
}

} // namespace Engine
