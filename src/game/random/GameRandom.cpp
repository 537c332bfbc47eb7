#include "game/random/GameRandom.h"

#include <utility>

#include "core/di/DependencyContainer.h"
#include "engine/core/Log.h"

namespace Game {

uint64_t GameRandom::NextWord() {
    _state += 0x9E3779B97F4A7C15u;
    uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

int32_t GameRandom::Range(int32_t low, int32_t high) {
    if (low > high) {
        std::swap(low, high);
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1; // at most 2^32
    // Words below 2^64 mod span would make the low results more likely than the others: they are drawn again, so
    // every result has the same number of words mapping to it.
    const uint64_t biased = (0 - span) % span;
    uint64_t word = NextWord();
    while (word < biased) {
        word = NextWord();
    }
    return static_cast<int32_t>(low + static_cast<int64_t>(word % span));
}

GameRandom& GameRandom::Current() {
    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    if (container.IsRegistered<GameRandom>()) {
        return *container.Resolve<GameRandom>();
    }
    static GameRandom fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Engine::Log::Warning(NOT_REGISTERED);
    }
    return fallback;
}

} // namespace Game
