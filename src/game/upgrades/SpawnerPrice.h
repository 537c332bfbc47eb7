#pragma once

#include <cstdint>

namespace Game::Controllers {

constexpr float SPAWNER_PRICE_GROWTH = 1.27f;     // each character bought since the level began costs 27 % more
constexpr int32_t SPAWNER_GROWING_PURCHASES = 27; // counts up to this grow the price; later ones pay the flat price
constexpr int64_t SPAWNER_FLAT_PRICE = 8000;

// The coin price of the next character when `spawnerCount` have been bought since the level began, with the
// spawner upgrade's first price as `basePrice`: 0 for a count of 0 (the first character is free; a negative count
// counts as 0), base × 1.27ⁿ truncated toward zero for 1 … 27, and the flat 8000 beyond. 1.27ⁿ is 1.27f multiplied
// n times in single precision, each product rounded to a float, and the base is multiplied as a float too, so the
// prices are those the game has always shown (base 100: 127, 161, …, 63489).
int64_t SpawnerPriceFor(int32_t spawnerCount, int32_t basePrice);

} // namespace Game::Controllers
