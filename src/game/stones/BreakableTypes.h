#pragma once

#include <cstdint>

namespace Game::Entities {

// A stone's kind: the row of the breakable stat table it starts from. Stored in level data as its number.
enum class BreakableTypes : int32_t { level1 = 0, level2 = 1, level3 = 2, level4 = 3, level5 = 4, level6 = 5, end = 6 };

} // namespace Game::Entities
