#include "game/upgrades/SpawnerPrice.h"

namespace Game::Controllers {

int64_t SpawnerPriceFor(int32_t spawnerCount, int32_t basePrice) {
    if (spawnerCount > SPAWNER_GROWING_PURCHASES) {
        return SPAWNER_FLAT_PRICE;
    }
    if (spawnerCount <= 0) {
        return 0;
    }
    // Repeated float products, not powf: each step rounds to single precision, which is what fixes the prices.
    float multiplier = 1.0f;
    for (int32_t i = 0; i < spawnerCount; ++i) {
        multiplier *= SPAWNER_PRICE_GROWTH;
    }
    const float price = multiplier * static_cast<float>(basePrice);
    return static_cast<int64_t>(price);
}

} // namespace Game::Controllers
