#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The process-wide table of 32 named layers, like a project's settings. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI". The game defines its own ("Character", "Breakable", ...) at start-up.
class LayerMask {
public:
    static constexpr int32_t EVERYTHING = -1;
    static constexpr int32_t DEFAULT_RAYCAST_LAYERS = ~(1 << 2); // every layer but "Ignore Raycast"

    // Gives name a layer if it has none (the first free one from 6 up); returns its index, or -1 when all are taken.
    static int Define(std::string_view name);
    static int NameToLayer(std::string_view name); // -1 when no layer has that name
    static std::string LayerToName(int layer);     // "" for an unnamed or out-of-range layer
    // Bits of the named layers; unknown names add nothing (and are reported once each as a warning).
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    static int32_t Bit(int layer) { return layer >= 0 && layer < 32 ? int32_t(uint32_t(1) << layer) : 0; }
    static bool Contains(int32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

} // namespace Engine
