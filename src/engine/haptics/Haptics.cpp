/*
 * Routes vibration requests to one process-wide back end, held in a pointer that falls back to a
 * static do-nothing instance, so Current has an object to return even before anything is
 * installed.
 */
#include "engine/haptics/Haptics.h"

namespace Engine {

namespace {
NullHaptics g_none;
Haptics* g_current = &g_none;
} // namespace

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::MediumImpact:
        return "MediumImpact";
    case HapticKind::HeavyImpact:
        return "HeavyImpact";
    case HapticKind::Success:
        return "Success";
    }
    // Reached only by a value outside the enumerators; Play ignores such a value.
    return "?";
}

void Haptics::Play(HapticKind kind) {
    switch (kind) {
    case HapticKind::MediumImpact:
        MediumImpact();
        break;
    case HapticKind::HeavyImpact:
        HeavyImpact();
        break;
    case HapticKind::Success:
        Success();
        break;
    }
}

Haptics& Haptics::Current() {
    return *g_current;
}

void Haptics::SetCurrent(Haptics* haptics) {
    g_current = haptics ? haptics : &g_none;
}

} // namespace Engine
