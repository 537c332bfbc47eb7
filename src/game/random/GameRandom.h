#pragma once

#include <cstdint>
#include <string_view>

namespace Game {

// The game's one source of randomness: a seeded 64-bit generator (SplitMix64) with its own mapping onto ranges, so a
// seed draws the same numbers on every run, with every compiler and standard library. The game scene's installer
// owns the instance and registers it in the dependency container; code that draws asks for Current() at the moment
// it draws, so it never holds a source past its scene.
class GameRandom {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x5EED;
    static constexpr std::string_view NOT_REGISTERED =
        "GameRandom: none is registered, drawing from one source with the default seed";

    explicit GameRandom(uint64_t seed = DEFAULT_SEED) : _seed(seed), _state(seed) {}

    uint64_t Seed() const { return _seed; }
    // The next 64 random bits.
    uint64_t NextWord();
    // A uniformly drawn integer from low to high, both included; the bounds may come in either order.
    int32_t Range(int32_t low, int32_t high);

    // The registered source; where none is registered (tests, tools) one default-seeded source of the process,
    // after one warning (NOT_REGISTERED) in the life of the process.
    static GameRandom& Current();

private:
    uint64_t _seed;
    uint64_t _state;
};

} // namespace Game
