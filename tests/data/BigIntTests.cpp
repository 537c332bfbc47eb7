/*
 * Checks the conversions between big integers and fixed-width ones: narrowing to 32 bits clamps at
 * the range ends, and widening from 64 bits loses nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/BigInt.h"

TEST(BigInt, ConversionToInt32SaturatesAtTheRangeEnds) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    struct Row {
        const char* Value;
        int32_t Expected;
    };
    // Each range end is paired with the value one step past it: 2147483648 must clamp to MAX, not
    // wrap round to MIN. The 40-digit rows do not fit in 64 bits either.
    const Row rows[] = {
        {"0", 0},
        {"-17", -17},
        {"2147483647", MAX},
        {"2147483648", MAX},
        {"-2147483648", MIN},
        {"-2147483649", MIN},
        {"1234567890123456789012345678901234567890", MAX},
        {"-1234567890123456789012345678901234567890", MIN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(row.Expected, PlayerDataSystem::SaturatingToInt32(mpz_class(row.Value, 10)));
    }
}

TEST(BigInt, FromInt64KeepsEveryValueOfTheSixtyFourBitRange) {
    // The values beyond 32 bits would change in any 32-bit step, and the minimum has no positive
    // counterpart in 64 bits.
    const int64_t values[] = {0,
                              -1,
                              8000,
                              int64_t{1} << 31,
                              -(int64_t{1} << 31) - 1,
                              int64_t{1} << 40,
                              std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()};
    for (const int64_t value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(std::to_string(value), PlayerDataSystem::FromInt64(value).get_str());
    }
}
