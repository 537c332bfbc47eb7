#pragma once

#include <cstdint>

namespace Game::Entities {

// The stat an area buff raises.
enum class EffectType : int32_t { MovementSpeed = 0, DiggingSpeed = 1, Income = 2 };

} // namespace Game::Entities
