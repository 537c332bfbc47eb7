#include "engine/prefs/Preferences.h"

#include "engine/prefs/InMemoryPreferences.h"

namespace Engine {

namespace {

Preferences* g_current = nullptr;

InMemoryPreferences& BuiltIn() {
    static InMemoryPreferences builtIn;
    return builtIn;
}

} // namespace

Preferences::~Preferences() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

Preferences& Preferences::Current() {
    return g_current ? *g_current : BuiltIn();
}

void Preferences::SetCurrent(Preferences* preferences) {
    g_current = preferences;
}

} // namespace Engine
