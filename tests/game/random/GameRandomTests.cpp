/*
 * Pins down the seeded number source that the game's draws come from. One test compares short
 * sequences with literal values, one draws many numbers to check bounds and evenness, and the last
 * follows the choice between a source registered in the dependency container and a shared
 * fallback. That last test works on process-wide state, so it clears the container before and
 * after registering its own source.
 */
#include "game/random/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "engine/core/Log.h"

namespace Game {
namespace {

std::vector<int32_t> Draw(GameRandom& random, int32_t low, int32_t high, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Range(low, high));
    }
    return values;
}

// Fixed outputs: a seed must draw these on every platform and with every standard library, or saved runs and
// simulations stop replaying.
TEST(GameRandom, ASeedDrawsTheSameNumbersEverywhere) {
    GameRandom zero(0);
    EXPECT_EQ(0xE220A8397B1DCDAFu, zero.NextWord()) << "the generator's published first word for seed 0";

    GameRandom standard;
    EXPECT_EQ(GameRandom::DEFAULT_SEED, standard.Seed());
    EXPECT_EQ((std::vector<int32_t>{2, 3, 3, 2, 1, 3, 2, 1, 3, 1, 2, 2}), Draw(standard, 1, 3, 12));

    GameRandom seven(7);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 1, 2, 1, 2, 1, 3, 3, 2, 2}), Draw(seven, 1, 3, 12));

    GameRandom wide;
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // The full 32-bit span holds 2^32 values, one more than a uint32_t can count, so this row
    // covers the case where computing high - low + 1 in 32 bits would wrap to 0.
    EXPECT_EQ((std::vector<int32_t>{-2081379916, -1681947531, 380847027}), Draw(wide, MIN, MAX, 3));
}

TEST(GameRandom, RangeKeepsToItsBoundsInEitherOrderAndReachesEachValueAlike) {
    GameRandom random(42);
    std::map<int32_t, int> counts;
    for (int i = 0; i < 30000; ++i) {
        // The bounds are given high first. Both ends are included, so -2 to 3 makes six values and
        // 30000 draws should give about 5000 of each.
        ++counts[random.Range(3, -2)];
    }
    ASSERT_EQ(6u, counts.size());
    EXPECT_EQ(-2, counts.begin()->first);
    EXPECT_EQ(3, counts.rbegin()->first);
    for (const auto& [value, count] : counts) {
        SCOPED_TRACE(value);
        // The standard deviation of such a count is about 65, so 300 is a wide margin, and the
        // fixed seed makes the outcome the same on each run.
        EXPECT_NEAR(5000, count, 300);
    }
    EXPECT_EQ(9, random.Range(9, 9));
}

TEST(GameRandom, CurrentIsTheRegisteredSourceOrOneFallbackThatWarnsAtMostOnce) {
    auto& container = DependencyInjection::DependencyContainer::Instance();
    container.Clear();
    Engine::CapturingLogSink log;
    GameRandom& fallback = GameRandom::Current();
    EXPECT_EQ(&fallback, &GameRandom::Current());
    EXPECT_EQ(GameRandom::DEFAULT_SEED, fallback.Seed());
    EXPECT_LE(log.Count(Engine::LogLevel::Warning), 1u) << "once in the life of the process, maybe before this test";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), log.Entries().size());

    log.Clear();
    GameRandom registered(99);
    container.Register(registered);
    EXPECT_EQ(&registered, &GameRandom::Current());
    GameRandom::Current();
    // The container hands out the address of the local source, so it has to be emptied before that
    // local goes out of scope.
    container.Clear();
    EXPECT_EQ(&fallback, &GameRandom::Current());
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
} // namespace Game
