/*
 * Keeps the layer names in one array, where a layer's index is its position and an empty string
 * marks an unnamed slot. Define fills slots, and GetMask turns names into bits through
 * NameToLayer. Nothing here clears a name, so an index stays valid once given out.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <set>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        if (!names[i].empty() && names[i] == name) {
            return i;
        }
    }
    return -1;
}

int LayerMask::Define(std::string_view name) {
    if (int existing = NameToLayer(name); existing >= 0) {
        return existing;
    }
    auto& names = Names();
    // Slot 3 is unnamed too, but the search starts at 6 and leaves it so.
    for (int i = 6; i < 32; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Error("LayerMask: no free layer left for '" + std::string(name) + "'");
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    static std::set<std::string, std::less<>> reported;
    int32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            // The set outlives the call and emplace succeeds only on a name's first insertion, so
            // repeated calls stay quiet.
            if (reported.emplace(name).second) {
                Log::Warning("LayerMask: no layer is named '" + std::string(name) + "'");
            }
            continue;
        }
        // "Default" and "Water" are layers 0 and 4, giving 1 | 16 = 17.
        mask |= Bit(layer);
    }
    return mask;
}

} // namespace Engine
