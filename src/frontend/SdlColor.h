#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Vector.h"

namespace Frontend {

// An engine colour (channels in [0, 1]) as SDL's 8-bit colour; out-of-range and NaN channels are clamped.
inline Uint8 ToChannel(float value) {
    if (!(value > 0)) {
        return 0;
    }
    return static_cast<Uint8>(std::lround(std::min(value, 1.0f) * 255.0f));
}

inline SDL_Color ToSdlColor(Engine::Color color) {
    return {ToChannel(color.r), ToChannel(color.g), ToChannel(color.b), ToChannel(color.a)};
}

} // namespace Frontend
